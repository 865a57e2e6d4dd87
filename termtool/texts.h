// The tool's own texts: captions, hints and messages as the operator sees
// them. Kept byte-exact in one place; the pages never spell a text twice.
#pragma once

namespace termtool::texts {

// ---- main window ----
inline constexpr const char* kMainCaption = "考勤机设置工具";
inline constexpr const char* kDownloadPage = "数据下载";
inline constexpr const char* kRegistrationPage = "考勤机登记";
inline constexpr const char* kDllVersion = "Dll Ver:";
// printf-style format taking the machine number and then the COM port. Machine 3 on COM2 gives
// "机号:3     串口:Com2".
inline constexpr const char* kSerialTerminalPanel = "机号:%d     串口:Com%d";
inline constexpr const char* kLanTerminalPanel = "IP:%s";

// ---- message box captions ----
inline constexpr const char* kInformation = "信息";
inline constexpr const char* kWarning = "警告";
// This caption is used when message() is given an empty title.
inline constexpr const char* kError = "错误";
inline constexpr const char* kConfirm = "确认";

// ---- results of library calls ----
inline constexpr const char* kSucceeded = "成功！";
inline constexpr const char* kFailed = "失败！";
inline constexpr const char* kMachineTypeNotSupported = "不支持该机器类型！";

// ---- registration page ----
inline constexpr const char* kAdd = "增加(&A)";
inline constexpr const char* kEdit = "修改(&B)";
inline constexpr const char* kDelete = "删除(&C)";
inline constexpr const char* kSave = "保存(&D)";
inline constexpr const char* kCancel = "取消(&E)";
inline constexpr const char* kSelectTerminalToEdit = "请选择待修改机器！";
inline constexpr const char* kSelectTerminalToDelete = "请选择要删除机器！";
inline constexpr const char* kMachineNumberEmpty = "机号不能为空!";
// Field labels of the registration panel.
inline constexpr const char* kMachineLabel = "机号：";
inline constexpr const char* kPortLabel = "串口：";
inline constexpr const char* kTypeLabel = "类型：";
inline constexpr const char* kAddressLabel = "电话/IP：";
inline constexpr const char* kUseLabel = "用途：";
// Addresses that would corrupt the stored terminal list.
inline constexpr const char* kBadIpAddress = "IP地址不正确！";
// Shown for modem numbers containing ';', '-' or a quote, the characters that would split the
// stored list or its entries.
inline constexpr const char* kBadPhoneNumber = "电话号码不能包含“;”、“-”或引号！";

// ---- record download page ----
inline constexpr const char* kDownloadNote =
    "在此处下载,系统只生成文本文件,\r\n没有导入考勤系统数据库中,\r\n如用考勤系统,请到系统中下载!!!";
inline constexpr const char* kMachineGroup = "机号";
inline constexpr const char* kDownloadButton = "下载脱机数据";
inline constexpr const char* kDownAllButton = "下载所有数据";
inline constexpr const char* kDownAllHint = "下载机器内所有数据";
inline constexpr const char* kDeleteAllButton = "删除考勤机记录";
inline constexpr const char* kFindButton = "导入U盘文件";
inline constexpr const char* kExportButton = "导出刷卡记录";
inline constexpr const char* kRealtimeStart = "开始实时下载";
inline constexpr const char* kRealtimeStop = "停止实时下载(&D)";
inline constexpr const char* kIntervalBox = "自动下载每隔分钟";
inline constexpr const char* kDailyBox = "自动下载时间：";
inline constexpr const char* kRealtimeInterval = "时间间隔：          秒";
inline constexpr const char* kDataFormatLabel = "下载数据格式：";
inline constexpr const char* kDataFormats[] = {
    "卡号 + 时间 + 年月日 + 机号",
    "卡号 + 年月日 + 时间 + 机号",
    "年月日 + 时间 + 卡号 + 机号",
    "时间 + 年月日 + 卡号 + 机号",
};
inline constexpr const char* kRecordsHeading = " 刷卡记录：";
inline constexpr const char* kMessagesHeading = "信息提示：";
inline constexpr const char* kClearPane = "清除";

inline constexpr const char* kSelectTerminals = "请选择操作机号！";
// Ends each confirmation question. The real-time start caption plus this suffix gives "开始实时下载 ? ".
inline constexpr const char* kAskSuffix = " ? ";
inline constexpr const char* kErrorArrow = " --> ";
inline constexpr const char* kDownloadSucceeded = "--> 下载成功！";
inline constexpr const char* kDownloadComplete = "下载完成！";
// %d takes the number of records downloaded.
inline constexpr const char* kDownloadedCount = "共下载:%d条记录！";
// %s takes the terminal's text, not a number, unlike the panel format.
inline constexpr const char* kCommunicationFailed = "机号:%s ->通讯失败！";
inline constexpr const char* kFunctionNotSupported = "机号:%s ->不支持该功能！";
inline constexpr const char* kDeleted = "删除成功";
inline constexpr const char* kDeleteFailed = "删除失败";
inline constexpr const char* kBusyEllipsis = " ...";
inline constexpr const char* kMinimumInterval = "最小间隔时间2分钟！";
inline constexpr const char* kRealtimeOneTerminal = "实时下载只能选择一台机器！";
inline constexpr const char* kTerminalOffline = "考勤机未开机或连接错误！";
// While real-time download runs, panel 0 shows this text and is emptied after the stop.
inline constexpr const char* kRealtimeRunning = "实时下载中...";
// %d counts only the records kept in the pane, so five answers with two records show 2.
inline constexpr const char* kRealtimeCount = "实时记录数: %d";
inline constexpr const char* kImportFilter = "bin文件|*.bin|dat文件|*.dat|所有文件|*.*";
inline constexpr const char* kExportFilter = "*.txt|*.txt";
inline constexpr const char* kNothingToExport = "没有数据可以导出！";
inline constexpr const char* kExported = "导出成功！";

// ---- closing ----
inline constexpr const char* kCloseDuringRealtime = "实时下载中，请先停止实时下载！";
inline constexpr const char* kCloseDuringDownload = "脱机记录下载中，不能关闭！";

// ---- ZC.ini [FMhard] texts and their defaults ----
inline constexpr const char* kStartDownloadKey = "011062";
inline constexpr const char* kStartDownloadDefault = "开始下载...";
inline constexpr const char* kUnshownFileKey = "011063";
inline constexpr const char* kUnshownFileDefault = "下载成功！但KQREC.TXT文件不在当前目录！";
inline constexpr const char* kUnshownFileDownAllDefault = "Ok!But Can not to Show";

}  // namespace termtool::texts
