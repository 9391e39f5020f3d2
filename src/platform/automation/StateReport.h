#pragma once
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace hm {

class World;

/// The JSON account of a run that tests read. The engine writes its own
/// fields; the game adds sections by name.
class StateReport {
 public:
  using Section = std::function<nlohmann::json(World&)>;
  /// Adds or replaces a section written under that key.
  static void AddSection(const std::string& key, Section section);
  static void ClearSections();
  /// Engine fields (frame, scene, timeScale, fixedStep, objects, labels, language "en" or "ru",
  /// camera {x, y, size} of the main camera or null) and every section.
  static nlohmann::json Build(World& world);
  /// Writes the account; false (with one line logged) when the file cannot be written.
  static bool Write(World& world, const std::string& path);

  /// Unique key (the object's name, or its path where names repeat) → text of every active
  /// label; filled by the widget layer.
  static std::function<std::map<std::string, std::string>(World&)> labels;

 private:
  static std::map<std::string, Section>& Sections();
};

}  // namespace hm
