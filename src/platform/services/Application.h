#pragma once
#include <string>

namespace hm {

enum class SystemLanguage { English, Russian, Other };

/// What the game may ask of the device: its language, the browser, quitting.
class Application {
 public:
  /// The device's language, from the preferred locales unless overridden.
  static SystemLanguage systemLanguage();
  /// "en" or "ru" from the command line; empty text clears the override.
  static void OverrideLanguage(const std::string& code);
  /// Reads the preferred locales again (SDL must be initialised for a real answer).
  static void DetectLanguage();

  /// Opens an http or https address in the browser; anything else is refused.
  static bool OpenURL(const std::string& address);
  /// The last address handed to the browser (for tests and the headless mode).
  static const std::string& lastOpenedURL();
  /// When false, addresses are only recorded, never opened (headless runs, tests).
  static bool openForReal;

  /// The folder that holds the game's executable, ending in '/'; "./" when unknown.
  static std::string BaseDirectory();
  /// The folder of the game's data files, ending in '/': an installed tree's share/hackmire,
  /// found from the executable's folder (so the game runs from any working folder), else the
  /// executable's own folder, where a build tree and the browser build keep them.
  static std::string DataDirectory();
  /// A data file as a file:// address, its path percent-encoded where needed.
  static std::string DataFileAddress(const std::string& fileName);

  /// The debug keys work only when the command line asked for them.
  static bool debugKeys;

  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }

  static void Reset();

 private:
  static SystemLanguage detected_;
  static SystemLanguage override_;
  static bool overridden_;
  static bool quitRequested_;
  static std::string lastURL_;
};

/// Language from a locale name such as "ru_RU.UTF-8" or "en-GB".
SystemLanguage LanguageFromLocale(const std::string& locale);

}  // namespace hm
