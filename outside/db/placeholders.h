// Statements are written with '?' for each parameter; PostgreSQL numbers
// them ($1, $2, ...). Marks inside quoted texts, quoted names and comments
// are left alone.
#pragma once

#include <string>
#include <string_view>

namespace velmora::db {

// The statement with its '?' marks numbered; `count` receives how many.
std::string numberPlaceholders(std::string_view sql, int& count);

}  // namespace velmora::db
