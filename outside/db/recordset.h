// The rows a query answered, read forward: positioned on the first row
// when opened, at the end (eof) after the last one or when there is none.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "outside/db/db_api.h"
#include "outside/db/value.h"

namespace velmora::db {

class RowCursor;

class VELMORA_DB_API Recordset {
 public:
  explicit Recordset(std::unique_ptr<RowCursor> cursor);
  ~Recordset();
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;

  bool isOpen() const { return cursor_ != nullptr; }
  // True past the last row, and once closed.
  bool eof() const { return !onRow_; }
  void moveNext();
  // Ends reading early; the statement's resources go back at once.
  void close();

  int fieldCount() const;
  // The index of the field named `name` (compared without case); throws
  // DbError when there is none.
  int fieldIndex(std::string_view name) const;
  // A field of the current row; throws DbError at eof.
  Value field(int index) const;
  Value field(std::string_view name) const { return field(fieldIndex(name)); }
  // field(index).toInt() and field(index).toText(), without making the
  // Value where they need not.
  std::int64_t integerField(int index) const;
  std::string textField(int index) const;

 private:
  // Throws DbError at eof or for an index outside the row.
  void checkField(int index) const;

  std::unique_ptr<RowCursor> cursor_;
  int fieldCount_ = 0;  // a result's columns never change
  bool onRow_ = false;
};

}  // namespace velmora::db
