// The main window's widgets: names, texts, the registration page and the
// download page bound to their controllers, and closing.
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <latch>
#include <thread>

#include "platform/ini_file.h"
#include "window_fixture.h"

namespace termtool::testing {
namespace {

// Builds a QString from a UTF-8 literal, so the Chinese captions compare as written.
QString u(const char* text) { return QString::fromUtf8(text); }

class MainWindow : public WindowTest {};

TEST_F(MainWindow, FrameCaptionPagesAndStatusBar) {
  open();
  EXPECT_EQ(window->windowTitle(), u("考勤机设置工具"));
  EXPECT_EQ(window->size(), QSize(724, 460));
  EXPECT_EQ(window->font().pixelSize(), 12);
  auto* pages = find<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(0), u("数据下载"));
  EXPECT_EQ(pages->tabText(1), u("考勤机登记"));
  EXPECT_EQ(pages->currentIndex(), 0);
  // QTRY_COMPARE waits for panel 2, which holds the library version and may be filled after open
  // returns.
  QTRY_COMPARE(panel(2), u("Dll Ver:3.0-20070418"));
  EXPECT_EQ(find<QLabel>("StatusPanel0")->width(), 350);
  EXPECT_EQ(find<QLabel>("StatusPanel1")->width(), 200);
}

TEST_F(MainWindow, ControlsCarryTheirNamesAndTexts) {
  open();
  const std::pair<const char*, const char*> buttons[] = {
      {"btnDowload", "下载脱机数据"},   {"btnDownAll", "下载所有数据"}, {"btnDeleAll", "删除考勤机记录"},
      {"btnFind", "导入U盘文件"},       {"btnExportReal", "导出刷卡记录"}, {"btnRealDowLoad", "开始实时下载"},
      {"btnAdd", "增加(&A)"},           {"btnEdit", "修改(&B)"},       {"btnDelete", "删除(&C)"},
      {"btnSave", "保存(&D)"},          {"btnCancel", "取消(&E)"}};
  // Captions are compared with their & mnemonic markers included.
  for (const auto& [name, caption] : buttons) EXPECT_EQ(find<QPushButton>(name)->text(), u(caption)) << name;
  EXPECT_EQ(find<QPushButton>("btnDownAll")->toolTip(), u("下载机器内所有数据"));
  EXPECT_EQ(find<QCheckBox>("CheckBox1")->text(), u("自动下载每隔分钟"));
  EXPECT_EQ(find<QCheckBox>("CheckBox2")->text(), u("自动下载时间："));
  EXPECT_EQ(find<QLineEdit>("Edit11")->text(), "60");
  EXPECT_EQ(find<QLineEdit>("Edit10")->text(), "10:00");
  // A five-character limit fits an HH:MM time such as 10:00.
  EXPECT_EQ(find<QLineEdit>("Edit10")->maxLength(), 5);
  auto* spin = find<QSpinBox>("SpinEdit15");
  EXPECT_EQ(spin->value(), 2);
  EXPECT_EQ(spin->minimum(), 1);
  EXPECT_EQ(spin->maximum(), 999);
  auto* formats = find<QComboBox>("cbbDataFormat");
  ASSERT_EQ(formats->count(), 4);
  EXPECT_EQ(formats->itemText(2), u("年月日 + 时间 + 卡号 + 机号"));
  EXPECT_TRUE(find<QPlainTextEdit>("MemoError")->isReadOnly());
  EXPECT_NE(find<QSplitter>("Splitter1"), nullptr);
  // The note keeps its CRLF pairs inside the label text.
  EXPECT_EQ(find<QLabel>("lblNote")->text(),
            u("在此处下载,系统只生成文本文件,\r\n没有导入考勤系统数据库中,\r\n如用考勤系统,请到系统中下载!!!"));
  // Labels without object names are found by their text among all QLabel children.
  QStringList labels;
  for (auto* label : window->findChildren<QLabel*>()) labels << label->text();
  for (const char* text : {" 刷卡记录：", "信息提示：", "下载数据格式：", "时间间隔：          秒"}) {
    EXPECT_TRUE(labels.contains(u(text))) << text;
  }
  auto* types = find<QComboBox>("cbbType");
  ASSERT_EQ(types->count(), 4);
  EXPECT_EQ(types->itemText(3), u("IP:IP机"));
  // Index 4 is the fifth port, COM5.
  EXPECT_EQ(find<QComboBox>("cbbCom")->itemText(4), "COM5");
  EXPECT_EQ(find<QComboBox>("cbbUse")->itemText(1), u("I:Only In"));
}

// Starting from one registered terminal, the test adds an IP terminal through the edit panel. It
// then checks that the registration list, the download tick list and ZC.ini all gain the new
// entry.
TEST_F(MainWindow, RegistrationThroughTheWidgetsReachesTheTickListAndZcIni) {
  writeZcIni("[Hard]\nJH=03-COM1-KQ:考勤--A:In_out-;\n");
  open();
  find<QTabWidget>("PageControl1")->setCurrentIndex(1);
  auto* list = find<QListWidget>("LB1");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(find<QLineEdit>("edtJH")->text(), "03");
  EXPECT_FALSE(find<QWidget>("pnlEdit")->isEnabled());
  EXPECT_FALSE(find<QPushButton>("btnSave")->isEnabled());

  QTest::mouseClick(find<QPushButton>("btnAdd"), Qt::LeftButton);
  EXPECT_TRUE(find<QWidget>("pnlEdit")->isEnabled());
  EXPECT_FALSE(find<QLineEdit>("edtIP")->isEnabled());
  auto* machine = find<QLineEdit>("edtJH");
  QTest::keyClicks(machine, "5x");  // digits only
  EXPECT_EQ(machine->text(), "5");
  // Leaving the field pads the machine number to two digits, so 5 becomes 05.
  QTest::keyClick(machine, Qt::Key_Tab);
  EXPECT_EQ(machine->text(), "05");
  auto* type = find<QComboBox>("cbbType");
  type->setFocus();
  QTest::keyClick(type, Qt::Key_End);  // the fourth item, "IP:IP机"
  EXPECT_TRUE(find<QLineEdit>("edtIP")->isEnabled());
  QTest::keyClicks(find<QLineEdit>("edtIP"), "127.0.7.9");
  QTest::mouseClick(find<QPushButton>("btnSave"), Qt::LeftButton);

  ASSERT_EQ(list->count(), 2);
  // The saved entry combines the typed number, the IP type and the address with COM1 and
  // A:In_out-, the other boxes' untouched choices.
  EXPECT_EQ(list->item(1)->text(), u("05-COM1-IP:IP机-127.0.7.9-A:In_out-"));
  auto* ticks = find<QListWidget>("CLB1");
  ASSERT_EQ(ticks->count(), 2);
  EXPECT_EQ(ticks->item(1)->text(), u("05-COM1-IP:IP机-127.0.7.9-A:In_out-"));
  EXPECT_TRUE(dialogs.shown.empty());

  // Closing writes JH as every entry followed by ';'. It also stores Port 1024 under [Option] in
  // KQDLL.INI.
  EXPECT_TRUE(window->close());
  EXPECT_EQ(velmora::platform::IniFile(home.path() + "ZC.ini").readString("Hard", "JH", ""),
            "03-COM1-KQ:考勤--A:In_out-;05-COM1-IP:IP机-127.0.7.9-A:In_out-;");
  EXPECT_EQ(velmora::platform::IniFile(home.path() + "KQDLL.INI").readString("Option", "Port", ""), "1024");
}

// Terminal 1 answers 2, and its hook writes a two-line KQREC.TXT; the LAN terminal answers -2 with
// -6. The LAN failure leaves terminal 1's lines in the record pane, and panel 1 ends on the LAN
// terminal, the last one handled.
TEST_F(MainWindow, DownloadButtonRunsTheTickedTerminalsAndFillsThePanes) {
  writeZcIni("[Hard]\nJH=01-COM1-KQ:考勤--A:In_out-;02-COM1-IP:IP机-127.0.7.2-A:In_out-;\n");
  termlink.answers["_DOWNLOADS(1,1)"] = {2, 0};
  termlink.answers["_LANDOWNLOADS(127.0.7.2)"] = {-2, -6};
  termlink.onCall = [this](const std::string& call) {
    if (call == "_DOWNLOADS(1,1)") std::ofstream(home.path() + "KQREC.TXT") << "a\r\nb\r\n";
  };
  open();
  auto* ticks = find<QListWidget>("CLB1");
  ASSERT_EQ(ticks->count(), 2);
  ticks->item(0)->setCheckState(Qt::Checked);
  ticks->item(1)->setCheckState(Qt::Checked);
  QTest::mouseClick(find<QPushButton>("btnDowload"), Qt::LeftButton);

  auto* messages = find<QPlainTextEdit>("MemoError");
  // The messages may appear after the click returns, so the pane is polled until both lines are
  // there.
  QTRY_COMPARE(lines(messages).size(), 2);
  EXPECT_EQ(lines(messages)[0], u("1--> 下载成功！共下载:2条记录！"));
  EXPECT_EQ(lines(messages)[1], u("127.0.7.2 --> There are no data in the attendance machine!"));
  EXPECT_EQ(lines(find<QPlainTextEdit>("RichEdit1")), (QStringList{"a", "b"}));
  QTRY_VERIFY(find<QPushButton>("btnDowload")->isEnabled());
  EXPECT_EQ(panel(1), u("IP:127.0.7.2"));
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"确认: 下载脱机数据 ? "}));
}

TEST_F(MainWindow, ClosingIsRefusedWhileADownloadRuns) {
  writeZcIni("[Hard]\nJH=01-COM1-KQ:考勤--A:In_out-;\n");
  // The latch holds the library call inside the running job until count_down, so the download
  // stays busy while closing is tried. The refusal shows as a warning and the window stays open.
  std::latch release(1);
  termlink.onCall = [&](const std::string&) { release.wait(); };
  open();
  find<QListWidget>("CLB1")->item(0)->setCheckState(Qt::Checked);
  QTest::mouseClick(find<QPushButton>("btnDowload"), Qt::LeftButton);
  EXPECT_FALSE(find<QPushButton>("btnDowload")->isEnabled());
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(dialogs.shown.back(), "警告: 脱机记录下载中，不能关闭！");
  release.count_down();
  // Once the job ends the button is enabled again and closing succeeds.
  QTRY_VERIFY(find<QPushButton>("btnDowload")->isEnabled());
  EXPECT_TRUE(window->close());
}

// FORMAT=3 selects the fourth layout at start. Home then picks index 0, and KQDLL.INI holds 0 at
// once, before any close.
TEST_F(MainWindow, LayoutChoiceIsReadAtStartAndWrittenAtOnce) {
  std::ofstream(home.path() + "KQDLL.INI") << "[PARAM]\nFORMAT=3\n";
  open();
  auto* formats = find<QComboBox>("cbbDataFormat");
  EXPECT_EQ(formats->currentIndex(), 3);
  formats->setFocus();
  QTest::keyClick(formats, Qt::Key_Home);
  EXPECT_EQ(velmora::platform::IniFile(home.path() + "KQDLL.INI").readString("PARAM", "FORMAT", ""), "0");
}

TEST_F(MainWindow, PopupMenuClearsThePaneItWasOpenedOn) {
  open();
  auto* records = find<QPlainTextEdit>("RichEdit1");
  auto* messages = find<QPlainTextEdit>("MemoError");
  records->setPlainText("record");
  messages->setPlainText("message");
  // The popup menu runs its own loop inside the emit below, so this timer, armed first, fires
  // inside that loop. It triggers the menu's only action and closes the menu.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("清除"));
    menu->actions()[0]->trigger();
    menu->close();
  });
  emit messages->customContextMenuRequested(QPoint(5, 5));
  EXPECT_TRUE(messages->toPlainText().isEmpty());
  // Only the pane the menu was opened on is cleared.
  EXPECT_EQ(records->toPlainText(), "record");
}

}  // namespace
}  // namespace termtool::testing
