#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace hm {

class Object;
class Text;
class World;

/// The English and Russian texts of every label the scenes author. Labels are written in
/// English; on a Russian system each label carrying an LngManager reads its Russian twin.
class Language final : public ComponentOf<Language> {
 public:
  /// English text (exact: case, spaces and line breaks count) and its Russian wording.
  using Pair = std::pair<const char*, const char*>;

  /// Every pair, sorted by the English text.
  static const std::vector<Pair>& Table();
  /// The Russian wording of an exact English text, or null when the table has no such row.
  static const char* Russian(const std::string& english);
  /// True when the device's system language is Russian.
  static bool IsRussian();
  /// The Russian text on a Russian system, else the English one: for texts the table does not
  /// carry, such as those that are built with a number.
  static const char* Pick(const char* english, const char* russian);
  /// What the code writes for an exact English text: its Russian twin on a Russian system
  /// when the table holds one, else the English as it is.
  static std::string Translate(const std::string& english);

  /// On a Russian system, replaces the label's whole text by its Russian wording when the
  /// table holds it; anything else (another language, no text, an unknown text) leaves the
  /// label as it is. Only the text changes: font, size and colour stay.
  static void SetLanguage(Text& text);

  /// Gives every label under root (root included, inactive ones too) an LngManager unless it
  /// has one, and lets the label shrink to fit its box, since a translation is often longer.
  /// Returns how many were added.
  static int CoverLabels(Object& root);
  /// CoverLabels for every object of the current scene and every template; the scene-built
  /// hook, so that labels of any scene and of copies made later are translated when they start.
  static void CoverWorld(World& world);
};

}  // namespace hm
