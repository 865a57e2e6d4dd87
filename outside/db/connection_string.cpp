#include "outside/db/connection_string.h"

#include "outside/db/db_error.h"

namespace velmora::db {

DatabaseTarget parseConnectionString(std::string_view text) {
  if (text.starts_with("postgresql://") || text.starts_with("postgres://")) {
    return {BackendKind::postgresql, std::string(text)};
  }
  if (text.starts_with("postgresql:")) {
    // "postgresql:service=velmora" gives "service=velmora"; "postgresql:" alone gives an empty
    // text.
    return {BackendKind::postgresql, std::string(text.substr(11))};
  }
  // "sqlite:" with nothing after it is refused.
  if (text.starts_with("sqlite:") && text.size() > 7) {
    return {BackendKind::sqlite, std::string(text.substr(7))};
  }
  throw DbError(DbFailure::connectFailed,
                "the connection string names no database (expected sqlite:<file> or postgresql:<settings>)");
}

}  // namespace velmora::db
