#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/automation/StateReport.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "progression/ProgressionReport.h"

namespace hm::test {

/// A fresh career in a fresh store file in its own temp folder; the career is
/// read back through the state account's "game" and "missions" sections.
class CareerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hm-career-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir = pattern;
    path = (dir / "prefs.sqlite").string();
    ASSERT_TRUE(store.Open(path));
    SetPrefs(&store);
    World::ResetStatics();
    StateReport::ClearSections();
    AddProgressionSections();
  }
  void TearDown() override {
    SetPrefs(nullptr);
    StateReport::ClearSections();
    World::ResetStatics();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  nlohmann::json GameReport() { return StateReport::Build(world)["game"]; }
  nlohmann::json MissionsReport() { return StateReport::Build(world)["missions"]; }

  /// What another connection sees in the file: key -> "i:<int>" or "t:<text>".
  /// Only committed values are there, so this shows what each flush made durable.
  std::map<std::string, std::string> FileValues() const {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path;
      sqlite3_close(db);
      return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, tvalue FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(db);
      sqlite3_close(db);
      return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const unsigned char* text = sqlite3_column_text(stmt, 3);
      bool isInt = sqlite3_column_int(stmt, 1) == 0;
      out[key] = isInt ? "i:" + std::to_string(sqlite3_column_int(stmt, 2))
                       : "t:" + std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
  }

  World world;
  PrefStore store;
  std::filesystem::path dir;
  std::string path;
};

}  // namespace hm::test
