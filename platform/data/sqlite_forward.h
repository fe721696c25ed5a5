#pragma once

// The connection and query classes by name alone, for headers that only pass them on: their
// users then need not see SQLite.

namespace zudu::data {

class TASQLite3DB;
class TASQLite3Query;

}  // namespace zudu::data
