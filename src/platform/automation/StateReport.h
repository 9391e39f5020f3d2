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
  /// Engine fields (frame, scene, timeScale, fixedStep, objects, labels) and every section.
  static nlohmann::json Build(World& world);
  /// Writes the account; false (with one line logged) when the file cannot be written.
  static bool Write(World& world, const std::string& path);

  /// Object name → text of every active text label; filled by the widget layer.
  static std::function<std::map<std::string, std::string>(World&)> labels;

 private:
  static std::map<std::string, Section>& Sections();
};

}  // namespace hm
