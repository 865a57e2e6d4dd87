/*
 * Wraps a backend RowCursor as a forward-only result set. The constructor steps onto the first row
 * and moveNext advances until the cursor reports no more rows. Each field read first checks that a
 * row is current and the index is in range, then hands the read to the cursor. Closing the set or
 * moving from it drops the cursor, which leaves fieldCount at 0 and eof true.
 */
#include "outside/db/recordset.h"

#include <strings.h>

#include <utility>

#include "outside/db/backend.h"
#include "outside/db/db_error.h"

namespace velmora::db {

Recordset::Recordset(std::unique_ptr<RowCursor> cursor) : cursor_(std::move(cursor)) {
  // The first next() runs here, so a statement that fails while stepping throws from the
  // constructor. A null cursor gives an empty, closed set.
  onRow_ = cursor_ != nullptr && cursor_->next();
  fieldCount_ = cursor_ != nullptr ? cursor_->columnCount() : 0;
}

Recordset::~Recordset() = default;
// A moved-from result set is a closed one.
Recordset::Recordset(Recordset&& other) noexcept
    : cursor_(std::move(other.cursor_)),
      fieldCount_(std::exchange(other.fieldCount_, 0)),
      onRow_(std::exchange(other.onRow_, false)) {}

Recordset& Recordset::operator=(Recordset&& other) noexcept {
  cursor_ = std::move(other.cursor_);
  fieldCount_ = std::exchange(other.fieldCount_, 0);
  onRow_ = std::exchange(other.onRow_, false);
  return *this;
}

void Recordset::moveNext() {
  // At eof next() is not called again, so the cursor is not stepped past its end.
  if (onRow_) onRow_ = cursor_->next();
}

void Recordset::close() {
  cursor_.reset();
  fieldCount_ = 0;
  onRow_ = false;
}

int Recordset::fieldCount() const { return fieldCount_; }

int Recordset::fieldIndex(std::string_view name) const {
  const std::string wanted(name);
  for (int i = 0; i < fieldCount(); ++i) {
    if (::strcasecmp(cursor_->columnName(i).c_str(), wanted.c_str()) == 0) return i;
  }
  throw DbError(DbFailure::statement, "the result has no field " + wanted);
}

void Recordset::checkField(int index) const {
  if (!onRow_) throw DbError(DbFailure::statement, "no current row");
  if (index < 0 || index >= fieldCount_) {
    throw DbError(DbFailure::statement, "no field " + std::to_string(index));
  }
}

Value Recordset::field(int index) const {
  checkField(index);
  return cursor_->value(index);
}

std::int64_t Recordset::integerField(int index) const {
  checkField(index);
  return cursor_->integer(index);
}

std::string Recordset::textField(int index) const {
  checkField(index);
  return cursor_->text(index);
}

}  // namespace velmora::db
