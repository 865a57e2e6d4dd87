// MachineDB on a real database: every path and code of Save, Load and
// Delete, one body for SQLite and PostgreSQL.
#include <functional>

#include "machine_table_fixture.h"
#include "machines/macs_error.h"

using namespace velmora::machines;

namespace {

// Appends unit count times. With a multi-byte UTF-8 unit such as 门, 51 copies are 51 characters
// but many more bytes. Because 50 copies of 门 are saved below and 51 are refused, the length
// limits are counted in characters, not bytes.
std::string repeated(const std::string& unit, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

using MachineDBTest = MachineTableTest;

TEST_F(MachineDBTest, SaveRefusesWhatTheTableMustNotHold) {
  // One refusal: how the item is spoiled, the code expected in LastError and the text expected in
  // LastErrorStr, which is empty for msetCOMNOOUTOFRANGE.
  struct Case {
    const char* what;
    std::function<void(IMacItem&)> change;
    std::int32_t code;
    const char* text;
  } cases[] = {
      {"machine number 0", [](IMacItem& i) { i.setMachineNo(0); }, msetMACNOOUTOFRANGE, "机号必须大于零"},
      {"machine number -4", [](IMacItem& i) { i.setMachineNo(-4); }, msetMACNOOUTOFRANGE, "机号必须大于零"},
      {"name of 51", [](IMacItem& i) { i.setMacName(std::string(51, 'n')); }, msetStringTooLong,
       "机器名称长度不能大于50位"},
      {"name of 51 characters", [](IMacItem& i) { i.setMacName(repeated("门", 51)); }, msetStringTooLong,
       "机器名称长度不能大于50位"},
      {"port 0", [](IMacItem& i) { i.setComNo(0); }, msetCOMNOOUTOFRANGE, ""},
      {"speed 14400", [](IMacItem& i) { i.setComSpeed(14400); }, msetCOMSPEEDNOTSURPORT, "不支持的波特率"},
      {"speed 0", [](IMacItem& i) { i.setComSpeed(0); }, msetCOMSPEEDNOTSURPORT, "不支持的波特率"},
      {"location of 101", [](IMacItem& i) { i.setAddress(std::string(101, 'a')); }, msetStringTooLong,
       "地点长度不能大于100位"},
      {"address of 16", [](IMacItem& i) { i.setIP("192.168.100.1001"); }, msetStringTooLong,
       "IP地址长度不能大于15位"},
      {"proxy path of 256", [](IMacItem& i) { i.setPC_Path(std::string(256, 'p')); }, msetStringTooLong,
       "代理路径长度不能大于255位"},
      {"proxy name of 51", [](IMacItem& i) { i.setPC_Name(std::string(51, 'c')); }, msetStringTooLong,
       "代理名称长度不能大于50位"},
      {"description of 256", [](IMacItem& i) { i.setDescription(repeated("述", 256)); }, msetStringTooLong,
       "描述长度不能大于255位"},
      {"number before port",
       [](IMacItem& i) {
         // Two faults at once: the machine number is checked before the port, so
         // msetMACNOOUTOFRANGE is the code reported.
         i.setMachineNo(0);
         i.setComNo(0);
       },
       msetMACNOOUTOFRANGE, "机号必须大于零"},
      {"port before location",
       [](IMacItem& i) {
         // The port's code is reported even though the location is too long as well, so the port
         // is checked first.
         i.setComNo(0);
         i.setAddress(std::string(101, 'a'));
       },
       msetCOMNOOUTOFRANGE, ""},
  };
  for (const Case& c : cases) {
    // ID 0 takes the insert path and ID 1 the update path. With ID 1 no row exists, yet the
    // expected code is the case's own and not kIdNotFound, so these checks run before any ID
    // lookup.
    for (std::int32_t id : {0, 1}) {  // a new row and an existing one
      auto item = newItem(1);
      item->setID(id);
      c.change(*item);
      EXPECT_FALSE(machineDB_->Save(item)) << c.what;
      EXPECT_EQ(machineDB_->LastError(), c.code) << c.what;
      EXPECT_EQ(machineDB_->LastErrorStr(), c.text) << c.what;
      // A refused Save leaves the ID as it was: 0 stays 0 and 1 stays 1.
      EXPECT_EQ(item->ID(), id) << c.what;
    }
  }
  // Fourteen cases run twice each make 28 refused saves, and none of them left a row behind.
  EXPECT_EQ(rowCount(), 0);
}

TEST_F(MachineDBTest, SaveAcceptsEverySpeedAndFieldsAtTheirLimits) {
  std::int32_t macNo = 0;
  // Ten speeds, each saved under its own machine number from 1 to 10, because Save refuses a
  // number that is already stored.
  for (std::int32_t speed : {1200, 1800, 2400, 4800, 7200, 9600, 19200, 38400, 57600, 115200}) {
    auto item = newItem(++macNo);
    item->setComSpeed(speed);
    EXPECT_TRUE(machineDB_->Save(item)) << speed << ": " << machineDB_->LastErrorStr();
    EXPECT_EQ(machineDB_->LastError(), msetNOTHING);
    EXPECT_EQ(machineDB_->LastErrorStr(), "");
  }

  // Every field is at its upper limit, with text limits counted in characters: 50 for the name and
  // proxy name, 100 for the location, 255 for the proxy path and description, and 15 for the IP
  // address. The machine number is 32767 and MacType is -32768. Load must give all of them back
  // unchanged.
  auto full = newItem(32767);
  full->setMacName(repeated("门", 50));
  full->setAddress(repeated("址", 100));
  full->setIP("255.255.255.255");
  full->setPC_Path(repeated("径", 255));
  full->setPC_Name(repeated("名", 50));
  full->setDescription(repeated("述", 255));
  full->setComNo(255);
  full->setIOType(255);
  full->setMacType(-32768);
  ASSERT_TRUE(machineDB_->Save(full)) << machineDB_->LastErrorStr();
  const auto back = loaded(full->ID());
  ASSERT_NE(back, nullptr) << machineDB_->LastErrorStr();
  EXPECT_EQ(back->MachineNo(), 32767);
  EXPECT_EQ(back->MacName(), full->MacName());
  EXPECT_EQ(back->Address(), full->Address());
  EXPECT_EQ(back->IP(), "255.255.255.255");
  EXPECT_EQ(back->PC_Path(), full->PC_Path());
  EXPECT_EQ(back->PC_Name(), full->PC_Name());
  EXPECT_EQ(back->Description(), full->Description());
  EXPECT_EQ(back->ComNo(), 255);
  EXPECT_EQ(back->IOType(), 255);
  EXPECT_EQ(back->MacType(), -32768);

  // A machine number the column cannot hold fails in the database layer.
  EXPECT_FALSE(machineDB_->Save(newItem(32768)));
  // 32768 is one past 32767 and passes Save's own checks. The database refuses it, and Save
  // reports that as msetExecError with the database layer's message.
  EXPECT_EQ(machineDB_->LastError(), msetExecError);
  EXPECT_NE(machineDB_->LastErrorStr(), "");
}

TEST_F(MachineDBTest, SaveTrimsTextsAndWritesThemBack) {
  auto item = newItem(3);
  // A name of spaces only trims to an empty string and is saved empty rather than refused.
  item->setMacName("  ");
  item->setAddress("  Hall A ");
  item->setIP(" 10.0.0.9 ");
  item->setPC_Path(" //pc/share ");
  // Tabs are trimmed like spaces.
  item->setPC_Name("\tpc\t");
  item->setDescription(" desk ");
  ASSERT_TRUE(machineDB_->Save(item)) << machineDB_->LastErrorStr();
  // Save writes the trimmed texts back into the item it was given, not just into the row.
  EXPECT_EQ(item->MacName(), "");
  EXPECT_EQ(item->Address(), "Hall A");
  EXPECT_EQ(item->IP(), "10.0.0.9");
  EXPECT_EQ(item->PC_Path(), "//pc/share");
  EXPECT_EQ(item->PC_Name(), "pc");
  EXPECT_EQ(item->Description(), "desk");
  const auto back = loaded(item->ID());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->MacName(), "");
  EXPECT_EQ(back->Address(), "Hall A");
  EXPECT_EQ(back->IP(), "10.0.0.9");

  auto refused = newItem(4);  // trimmed before a later check refuses it
  refused->setMacName(" x ");
  refused->setComNo(0);
  EXPECT_FALSE(machineDB_->Save(refused));
  // The name was trimmed before the port check refused the save, so trimming comes first and is
  // kept even when Save refuses.
  EXPECT_EQ(refused->MacName(), "x");
}

// A NUL character inside a text would be stored cut on PostgreSQL (and
// whole on SQLite): Save refuses it on both, so that a row never differs
// from the item saved. At either end it is trimmed like any control
// character.
TEST_F(MachineDBTest, SaveRefusesATextWithANulInsideIt) {
  // Member pointers to each field's setter and getter let one loop run the same checks over all
  // six text fields.
  struct Field {
    const char* name;
    void (IMacItem::*set)(std::string);
    std::string (IMacItem::*get)();
    const char* refusal;
  } fields[] = {
      {"MacName", &IMacItem::setMacName, &IMacItem::MacName, "机器名称不能包含空字符"},
      {"Address", &IMacItem::setAddress, &IMacItem::Address, "地点不能包含空字符"},
      {"IP", &IMacItem::setIP, &IMacItem::IP, "IP地址不能包含空字符"},
      {"PC_Path", &IMacItem::setPC_Path, &IMacItem::PC_Path, "代理路径不能包含空字符"},
      {"PC_Name", &IMacItem::setPC_Name, &IMacItem::PC_Name, "代理名称不能包含空字符"},
      {"Description", &IMacItem::setDescription, &IMacItem::Description, "描述不能包含空字符"},
  };
  // Both strings get explicit lengths because a literal would stop at its first NUL. inside is a,
  // NUL, b (3 characters), and atTheEnds is NUL, space, a, b, NUL (5 characters).
  const std::string inside("a\0b", 3), atTheEnds("\0 ab\0", 5);
  // One stored row serves every field. Its value is recorded before each refusal to show that the
  // row stays unchanged.
  const auto existing = saved(1);
  for (const Field& f : fields) {
    const std::string before = ((*existing).*f.get)();
    auto fresh = newItem(2);
    // A new item (ID 0) and the stored one are each refused with msetStringTooLong and the field's
    // own text, with their ID and their text left untouched.
    for (const auto& item : {fresh, existing}) {
      ((*item).*f.set)(inside);
      const std::int32_t id = item->ID();
      EXPECT_FALSE(machineDB_->Save(item)) << f.name;
      EXPECT_EQ(machineDB_->LastError(), msetStringTooLong) << f.name;
      EXPECT_EQ(machineDB_->LastErrorStr(), f.refusal) << f.name;
      EXPECT_EQ(item->ID(), id) << f.name;
      EXPECT_EQ(((*item).*f.get)(), inside) << f.name;  // not cut in the item either
    }
    // Reading the row back proves that the refused update wrote nothing.
    const auto stored = loaded(existing->ID());
    ASSERT_NE(stored, nullptr) << f.name;
    EXPECT_EQ(((*stored).*f.get)(), before) << f.name;

    ((*existing).*f.set)(atTheEnds);
    ASSERT_TRUE(machineDB_->Save(existing)) << f.name << ": " << machineDB_->LastErrorStr();
    EXPECT_EQ(((*existing).*f.get)(), "ab") << f.name;
    const auto trimmedBack = loaded(existing->ID());
    ASSERT_NE(trimmedBack, nullptr) << f.name;
    EXPECT_EQ(((*trimmedBack).*f.get)(), "ab") << f.name;
  }
  // Only the one row exists, so none of the new items was stored.
  EXPECT_EQ(rowCount(), 1);
}

TEST_F(MachineDBTest, ANewRowsIdIsItsOwn) {
  // Three saves give three distinct positive IDs.
  const auto a = saved(1), b = saved(2), c = saved(3);
  EXPECT_GT(a->ID(), 0);
  EXPECT_NE(a->ID(), b->ID());
  EXPECT_NE(b->ID(), c->ID());
  // After c is deleted, the next new row's ID must not collide with a or b, which each still load
  // with their own machine number.
  ASSERT_TRUE(machineDB_->Delete(c->ID()));
  const auto d = saved(4);
  for (const auto& item : {a, b, d}) {
    const auto back = loaded(item->ID());
    ASSERT_NE(back, nullptr) << item->MachineNo();
    EXPECT_EQ(back->MachineNo(), item->MachineNo());
  }
}

TEST_F(MachineDBTest, SaveKeepsMachineNumbersUnique) {
  const auto a = saved(1), b = saved(2);

  // A new item with a taken number is refused, and its ID stays 0.
  auto duplicate = newItem(1);
  EXPECT_FALSE(machineDB_->Save(duplicate));
  EXPECT_EQ(machineDB_->LastError(), msetMACNOEXIST);
  EXPECT_EQ(machineDB_->LastErrorStr(), "此机号已经存在了");
  EXPECT_EQ(duplicate->ID(), 0);

  // Moving a stored item onto another row's number gets the same code with a different text, and
  // the row keeps its old number, 2.
  b->setMachineNo(1);
  EXPECT_FALSE(machineDB_->Save(b));
  EXPECT_EQ(machineDB_->LastError(), msetMACNOEXIST);
  EXPECT_EQ(machineDB_->LastErrorStr(), "考勤机号已被其他机器使用");
  EXPECT_EQ(loaded(b->ID())->MachineNo(), 2);

  // Saving a under its own number is accepted, because the uniqueness check leaves out the row
  // being updated.
  EXPECT_TRUE(machineDB_->Save(a)) << "its own number is no conflict";
  EXPECT_EQ(rowCount(), 2);
}

TEST_F(MachineDBTest, SaveOfAnExistingItemUpdatesItsRow) {
  const auto item = saved(5);
  item->setMachineNo(6);
  item->setMacName("moved");
  item->setComNo(4);
  item->setComSpeed(57600);
  item->setIOType(1);
  item->setMacType(kUnknownModel);
  item->setDescription("by the door");
  ASSERT_TRUE(machineDB_->Save(item)) << machineDB_->LastErrorStr();
  EXPECT_EQ(machineDB_->LastError(), msetNOTHING);
  const auto back = loaded(item->ID());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->MachineNo(), 6);
  EXPECT_EQ(back->MacName(), "moved");
  EXPECT_EQ(back->ComNo(), 4);
  EXPECT_EQ(back->ComSpeed(), 57600);
  EXPECT_EQ(back->IOType(), 1);
  EXPECT_EQ(back->MacType(), kUnknownModel);
  EXPECT_EQ(back->Description(), "by the door");
  EXPECT_EQ(rowCount(), 1);

  // A small and a large unknown ID both end in kIdNotFound, not in a database error or an insert.
  for (std::int32_t unknown : {999, 40000}) {
    auto ghost = newItem(9);
    ghost->setID(unknown);
    EXPECT_FALSE(machineDB_->Save(ghost)) << unknown;
    EXPECT_EQ(machineDB_->LastError(), kIdNotFound) << unknown;
    EXPECT_EQ(machineDB_->LastErrorStr(), "指定ID不存在");
  }
}

TEST_F(MachineDBTest, LoadFillsTheItemOrSaysWhyNot) {
  const auto item = saved(7);
  const auto back = loaded(item->ID());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(machineDB_->LastError(), msetNOTHING);
  EXPECT_EQ(machineDB_->LastErrorStr(), "");
  EXPECT_EQ(back->MacName(), "Gate 7");
  EXPECT_EQ(back->IP(), "10.1.1.7");

  struct Case {
    std::int32_t id;
    std::int32_t code;
    const char* text;
  } cases[] = {
      {0, kIdZero, "ID号不能为0"},
      {-3, kIdZero, "ID号不能为0"},
      {999, kIdNotFound, "指定ID不存在"},
      {40000, kIdNotFound, "指定ID不存在"},
  };
  // 0 and the negative -3 share kIdZero, while 999 and 40000 are unused IDs and get kIdNotFound.
  // Each failed Load makes loaded() return null.
  for (const Case& c : cases) {
    EXPECT_EQ(loaded(c.id), nullptr) << c.id;
    EXPECT_EQ(machineDB_->LastError(), c.code) << c.id;
    EXPECT_EQ(machineDB_->LastErrorStr(), c.text) << c.id;
  }
  // A null item is refused with kNoItem.
  EXPECT_FALSE(machineDB_->Load(nullptr));
  EXPECT_EQ(machineDB_->LastError(), kNoItem);
  EXPECT_EQ(machineDB_->LastErrorStr(), "接口不能为空");

  const auto unconnected = createInstance<IMachineDB>();  // ID 0 is refused before the connection
  auto zero = newItem(1);
  EXPECT_FALSE(unconnected->Load(zero));
  EXPECT_EQ(unconnected->LastError(), kIdZero);
}

TEST_F(MachineDBTest, DeleteRemovesTheRowAndAcceptsUnknownIds) {
  const auto item = saved(8);
  // Delete reports success with code 0 and an empty text. After it, Load of the same ID finds
  // nothing, and deleting an ID that was never stored still succeeds.
  ASSERT_TRUE(machineDB_->Delete(item->ID()));
  EXPECT_EQ(machineDB_->LastError(), 0);
  EXPECT_EQ(machineDB_->LastErrorStr(), "");
  EXPECT_EQ(loaded(item->ID()), nullptr);
  EXPECT_EQ(machineDB_->LastError(), kIdNotFound);
  EXPECT_TRUE(machineDB_->Delete(999));
  EXPECT_EQ(machineDB_->LastError(), 0);
}

TEST_F(MachineDBTest, EveryOperationNeedsAConnectedConnection) {
  const auto closed = velmora::db::newDBConnection();
  // First no connection at all, then one that was never opened: both count as not connected.
  for (const auto& connection : {std::shared_ptr<velmora::db::IDBConnection>(), closed}) {
    const auto persistence = createInstance<IMachineDB>();
    persistence->setDBConn(connection);
    EXPECT_FALSE(persistence->Connected());
    auto item = newItem(1);
    item->setID(1);
    // Each operation uses an item with ID 1, so the kIdZero check, which runs before the
    // connection check, cannot answer first.
    const std::pair<const char*, std::function<bool()>> operations[] = {
        {"Load", [&] { return persistence->Load(item); }},
        {"Save", [&] { return persistence->Save(item); }},
        {"Delete", [&] { return persistence->Delete(1); }},
    };
    for (const auto& [name, operation] : operations) {
      EXPECT_FALSE(operation()) << name;
      EXPECT_EQ(persistence->LastError(), kNotConnected) << name;
      EXPECT_EQ(persistence->LastErrorStr(), "未连接数据库") << name;
    }
  }
  EXPECT_TRUE(machineDB_->Connected());
  // On a connected database a null item gives kNoItem. Closing the fixture's connection afterwards
  // makes the same object report not connected, so the connection state is checked on each call.
  EXPECT_FALSE(machineDB_->Save(nullptr));
  EXPECT_EQ(machineDB_->LastError(), kNoItem);
  connection_->Close();
  EXPECT_FALSE(machineDB_->Connected());
  EXPECT_FALSE(machineDB_->Delete(1));
  EXPECT_EQ(machineDB_->LastError(), kNotConnected);
}

TEST_F(MachineDBTest, SavesJoinTheCallersTransaction) {
  // The caller opens the transaction. A refused duplicate inside it does not end it, and both
  // saved rows count after the commit.
  connection_->BeginTrans();
  const auto a = saved(1);
  EXPECT_FALSE(machineDB_->Save(newItem(1)));  // refused, the transaction goes on
  EXPECT_EQ(machineDB_->LastError(), msetMACNOEXIST);
  const auto b = saved(2);
  EXPECT_TRUE(connection_->InTransaction());
  connection_->CommitTrans();
  EXPECT_EQ(rowCount(), 2);

  connection_->BeginTrans();
  // c already has a positive ID inside the transaction, yet after the rollback neither the count
  // nor Load shows its row.
  const auto c = saved(3);
  EXPECT_GT(c->ID(), 0);
  connection_->RollbackTrans();
  EXPECT_EQ(rowCount(), 2);
  EXPECT_EQ(loaded(c->ID()), nullptr);
}

TEST_F(MachineDBTest, TheItemSavesLoadsAndDeletesThroughItsPersistenceObject) {
  auto item = newItem(12);
  // The item reaches the database through its proxy. machineDB_ holds msetNOTHING while the item's
  // LastError stays 0.
  item->setDBProxy(machineDB_);
  ASSERT_TRUE(item->Save());
  EXPECT_EQ(machineDB_->LastError(), msetNOTHING);
  EXPECT_EQ(item->LastError(), 0);  // the item keeps its own

  // A fresh item given only the ID loads the stored row, which proves Save set the ID on the
  // original item. Deleting through it leaves the table empty.
  auto copy = createInstance<IMacItem>();
  copy->setID(item->ID());
  copy->setDBProxy(machineDB_);
  ASSERT_TRUE(copy->Load());
  EXPECT_EQ(copy->MacName(), "Gate 12");
  ASSERT_TRUE(copy->Delete());
  EXPECT_EQ(rowCount(), 0);
}

}  // namespace
