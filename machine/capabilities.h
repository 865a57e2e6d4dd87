// The capabilities (Can... properties) of a terminal driver, declared once,
// in IMachine's slot order. Each entry is X(Command): the capability
// CanCommand tells whether the driver carries out Command.
//
// The leading block stands together, right after LastError, in IMachine
// and in IMacItem alike; the others stand next to their commands, each
// interface in its own order, and are declared there by hand.
#pragma once

#define VELMORA_LEADING_CAPABILITIES(X)                                                                 \
  X(SetDateTime) X(GetDateTime) X(SetMacNo) X(CollectData) X(CollectSpecifyData) X(ResumePrevData)     \
  X(ResumeAllData) X(CopyFP) X(UpLoadFP) X(DownLoadFP) X(ClearData) X(DownLoadPerData) X(InitMac)

// Every capability of IMachine, in its slot order.
#define VELMORA_MACHINE_CAPABILITIES(X)                                                                 \
  VELMORA_LEADING_CAPABILITIES(X)                                                                       \
  X(DownLoadMsg) X(CheckComm) X(SetMacInfo) X(PowerOn) X(PowerOff) X(SetKQMode) X(GetKQMode)           \
  X(CollectResumeData) X(DownloadSomeoneData) X(ImportFromOtherSys) X(ExportToOtherSys)

// An interface's declaration of a capability, and an implementation's.
#define VELMORA_DECLARE_CAPABILITY(Command) virtual bool Can##Command() = 0;
#define VELMORA_OVERRIDE_CAPABILITY(Command) bool Can##Command() override;
