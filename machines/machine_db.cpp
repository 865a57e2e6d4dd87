/*
 * Loads, saves and deletes single machine items in the MACHINE table through six prepared
 * statements that the constructor builds and setDBConn attaches. Each public call checks its
 * arguments and the connection first. It then calls prepareTable, which checks for the table and
 * picks the backend once per connection. Save runs insertRow for an ID below 1 and updateRow
 * otherwise, inside an OwnTransaction that is committed only after the statement succeeds. Every
 * outcome goes through fail or succeed, which set LastError and LastErrorStr and return the bool
 * the caller hands back.
 */
#include "machines/machine_db.h"

#include "machines/machine_row.h"
#include "machines/machine_table.h"
#include "machines/machines_objects.h"
#include "machines/macs_error.h"
#include "machines/own_transaction.h"
#include "machines/save_checks.h"
#include "outside/db/db_error.h"

namespace velmora::machines {
namespace {

constexpr const char* kNotConnectedText = "未连接数据库";
constexpr const char* kIdNotFoundText = "指定ID不存在";
constexpr const char* kNewNumberTakenText = "此机号已经存在了";
constexpr const char* kNumberUsedByOtherText = "考勤机号已被其他机器使用";

// Appends the key parameters after the eleven row parameters, so update_'s parameters 11, 12 and
// 13 line up with the ID, MacNo and ID placeholders at the end of kUpdateMachine.
std::vector<db::Parameter> withKeys(std::vector<db::Parameter> parameters,
                                    std::initializer_list<db::Parameter> keys) {
  parameters.insert(parameters.end(), keys);
  return parameters;
}

// Reads the ID a statement answered and runs the statement to its end, so
// that a failure to finish it (such as its commit) is not missed.
std::int32_t answeredId(db::Recordset& rows) {
  // Field 0 is read before the loop moves the recordset, while the current row is still the
  // answered one.
  const auto id = static_cast<std::int32_t>(rows.field(0).toInt());
  while (!rows.eof()) rows.moveNext();
  return id;
}

}  // namespace

// Each parameter list follows its statement's placeholders in order; the statements have no
// connection until setDBConn is called.
TMachineDB::TMachineDB()
    : selectById_(kSelectMachineById, {idParameter("FID")}),
      insert_(kInsertMachine, rowParameters()),
      insertReturning_(kInsertMachineReturning, rowParameters()),
      update_(kUpdateMachine, withKeys(rowParameters(), {idParameter("FID"), smallIntParameter("FMacNoTaken"),
                                                         idParameter("FIDOther")})),
      selectId_(kSelectMachineId, {idParameter("FID")}),
      delete_(kDeleteMachine, {idParameter("FID")}) {}

void TMachineDB::setDBConn(std::shared_ptr<db::IDBConnection> value) {
  connection_ = std::move(value);
  // A null connection detaches all six statements rather than leaving them on the previous one.
  const auto connection = connection_ != nullptr ? connection_->Connection() : nullptr;
  for (db::Command* command : {&selectById_, &insert_, &insertReturning_, &update_, &selectId_, &delete_}) {
    command->setActiveConnection(connection);
  }
  // A new connection may reach another database, so the next operation checks for the table and
  // the backend again.
  tableReady_ = false;
}

bool TMachineDB::Connected() { return connection_ != nullptr && connection_->Connected(); }

void TMachineDB::prepareTable() {
  if (tableReady_) return;
  // Callers check Connected() first, so connection_ is never null here.
  const auto connection = connection_->Connection();
  ensureMachineTable(connection);
  // onPostgres_ is only valid after this point, which is why Save calls prepareTable before
  // insertRow.
  onPostgres_ = connection->provider() == "PostgreSQL";
  tableReady_ = true;
}

// Returns false so a caller can record the outcome and return in one statement.
bool TMachineDB::fail(std::int32_t code, std::string text) {
  lastError_ = code;
  lastText_ = std::move(text);
  return false;
}

bool TMachineDB::succeed(std::int32_t code) {
  lastError_ = code;
  // The text is cleared on success, so LastErrorStr is empty after any successful call.
  lastText_.clear();
  return true;
}

bool TMachineDB::Load(const std::shared_ptr<IMacItem>& item) {
  if (item == nullptr) return fail(kNoItem, "接口不能为空");
  // The checks run in this order, so an item with ID 0 reports kIdZero even when the database is
  // not connected.
  if (item->ID() <= 0) return fail(kIdZero, "ID号不能为0");
  if (!Connected()) return fail(kNotConnected, kNotConnectedText);
  try {
    prepareTable();
    selectById_.parameter(0).value = item->ID();
    db::Recordset rows = selectById_.open();
    if (rows.eof()) return fail(kIdNotFound, kIdNotFoundText);
    // fill sets properties one at a time, so a DbError for an out-of-range column leaves the
    // earlier properties already set on the item; the error is reported as msetExecError.
    MachineRowReader(rows).fill(rows, *item);
    rows.close();
    return succeed(msetNOTHING);
  } catch (const std::exception& e) {
    return fail(msetExecError, e.what());
  }
}

bool TMachineDB::Save(const std::shared_ptr<IMacItem>& item) {
  if (item == nullptr) return fail(kNoItem, "接口不能为空");
  if (!Connected()) return fail(kNotConnected, kNotConnectedText);
  // newRow is declared outside the try so the unique-violation handler can choose between the two
  // texts.
  bool newRow = true;
  try {
    MachineValues values = valuesOf(*item);
    // A refusal from checkForSave is reported with its own code and text before the table is
    // touched.
    if (auto refusal = checkForSave(*item, values)) return fail(refusal->code, std::move(refusal->text));
    const std::int32_t id = item->ID();
    // Any ID of 0 or below means the item has no row yet and is inserted.
    newRow = id < 1;
    prepareTable();
    OwnTransaction transaction(*connection_);
    std::int32_t newId = 0;
    // A refusal returns before commit, so the transaction is never committed for it.
    if (!(newRow ? insertRow(std::move(values), newId) : updateRow(std::move(values), id))) return false;
    transaction.commit();
    // If the commit throws, the ID stays unset, so the next Save inserts again instead of updating
    // a row that does not exist.
    if (newRow) item->setID(newId);  // once the row is there for good
    return succeed(msetNOTHING);
  } catch (const db::DbError& e) {
    // Another session took the number between our check and our write.
    if (e.failure() == db::DbFailure::uniqueViolation) {
      // The same code is used for both paths; only the text says whether a new number or a changed
      // number collided.
      return fail(msetMACNOEXIST, newRow ? kNewNumberTakenText : kNumberUsedByOtherText);
    }
    return fail(msetExecError, e.what());
  } catch (const std::exception& e) {
    return fail(msetExecError, e.what());
  }
}

bool TMachineDB::insertRow(MachineValues values, std::int32_t& newId) {
  // With RETURNING, an empty result means ON CONFLICT skipped the row because the machine number
  // is taken.
  if (onPostgres_) {
    bindRow(insertReturning_, std::move(values));
    db::Recordset rows = insertReturning_.open();
    if (rows.eof()) return fail(msetMACNOEXIST, kNewNumberTakenText);
    newId = answeredId(rows);
    return true;
  }
  bindRow(insert_, std::move(values));
  // On SQLite, zero affected rows means the same thing; the ID then comes from the statement's own
  // connection.
  if (insert_.execute() == 0) return fail(msetMACNOEXIST, kNewNumberTakenText);
  newId = static_cast<std::int32_t>(insert_.activeConnection()->lastInsertedId());
  return true;
}

bool TMachineDB::updateRow(MachineValues values, std::int32_t id) {
  // The machine number is copied out before values is moved into the row parameters.
  const std::int32_t macNo = values.macNo;
  bindRow(update_, std::move(values));
  // For ID 5 and MacNo 12 the statement updates only if row 5 exists and no row other than 5 has
  // MacNo 12.
  update_.parameter(kRowParameterCount).value = id;
  update_.parameter(kRowParameterCount + 1).value = macNo;
  update_.parameter(kRowParameterCount + 2).value = id;
  if (update_.execute() == 1) return true;
  selectId_.parameter(0).value = id;
  // Zero rows changed has two causes; the extra select tells them apart: the row exists, so the
  // number is taken, or the ID is gone.
  const bool exists = !selectId_.open().eof();
  return exists ? fail(msetMACNOEXIST, kNumberUsedByOtherText) : fail(kIdNotFound, kIdNotFoundText);
}

bool TMachineDB::Delete(std::int32_t id) {
  if (!Connected()) return fail(kNotConnected, kNotConnectedText);
  try {
    prepareTable();
    OwnTransaction transaction(*connection_);
    delete_.parameter(0).value = id;
    // The affected-row count is ignored, so deleting an ID with no row still succeeds.
    delete_.execute();
    transaction.commit();
    // Delete reports code 0 on success, while Load and Save report msetNOTHING.
    return succeed(0);
  } catch (const std::exception& e) {
    return fail(msetExecError, e.what());
  }
}

}  // namespace velmora::machines

namespace velmora::machines {

// The factory hands out the persistence object through its interface only.
std::shared_ptr<IMachineDB> newMachineDB() { return std::make_shared<TMachineDB>(); }

}  // namespace velmora::machines
