// An input parameter of a statement: its name, its declared type and size,
// and the value bound to it. Statements mark parameters with '?', bound in
// the order of the list.
#pragma once

#include <cstdint>
#include <string>

#include "outside/db/db_api.h"
#include "outside/db/value.h"

namespace velmora::db {

enum class ParamType {
  tinyInt,   // 0 to 255
  smallInt,  // -32768 to 32767
  integer,   // 32 bits
  varChar,   // a text of at most `size` characters
};

struct VELMORA_DB_API Parameter {
  std::string name;
  ParamType type = ParamType::integer;
  std::int32_t size = 0;  // characters, for varChar
  Value value;
};

// Throws DbError (parameter) when the parameter's value does not fit its
// declared type and size; null always fits.
VELMORA_DB_API void checkParameter(const Parameter& parameter);

// The number of characters (code points) of a UTF-8 text.
VELMORA_DB_API std::size_t characterCount(const std::string& text);

}  // namespace velmora::db
