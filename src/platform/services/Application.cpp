#include "platform/services/Application.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/World.h"
#include "platform/core/Log.h"

namespace hm {

SystemLanguage Application::detected_ = SystemLanguage::English;
SystemLanguage Application::override_ = SystemLanguage::English;
bool Application::overridden_ = false;
bool Application::quitRequested_ = false;
bool Application::openForReal = false;
bool Application::debugKeys = false;
std::string Application::lastURL_;

SystemLanguage LanguageFromLocale(const std::string& locale) {
  if (locale.size() < 2) return SystemLanguage::Other;
  std::string lang;
  for (char c : locale.substr(0, 2)) lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A letter in third place means a longer code: "ru_RU" gives Russian, but "rus" gives Other.
  if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return SystemLanguage::Other;
  if (lang == "ru") return SystemLanguage::Russian;
  if (lang == "en") return SystemLanguage::English;
  return SystemLanguage::Other;
}

SystemLanguage Application::systemLanguage() { return overridden_ ? override_ : detected_; }

void Application::OverrideLanguage(const std::string& code) {
  overridden_ = !code.empty();
  override_ = LanguageFromLocale(code);
}

void Application::DetectLanguage() {
  detected_ = SystemLanguage::English;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // Only the first, most preferred locale counts; if it has no language, English stays.
    if (locales[0].language) detected_ = LanguageFromLocale(locales[0].language);
    SDL_free(locales);
    return;
  }
  // Without a desktop session SDL may know nothing; the environment still does.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable with text decides, even when it names neither language: LC_ALL=C gives
    // Other and LANG is not consulted.
    if (v && *v) {
      detected_ = LanguageFromLocale(v);
      return;
    }
  }
}

bool Application::OpenURL(const std::string& address) {
  bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
  if (!web) {
    Warn("refused to open \"%s\": only http and https addresses", address.c_str());
    return false;
  }
  // Recorded before the openForReal check, so headless runs see the address too; it stays recorded
  // if SDL then fails to open it.
  lastURL_ = address;
  if (!openForReal) return true;
  if (SDL_OpenURL(address.c_str()) != 0) {
    Warn("could not open %s: %s", address.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Application::lastOpenedURL() { return lastURL_; }

std::string Application::BaseDirectory() {
  char* base = SDL_GetBasePath();
  if (!base) return "./";
  std::string dir = base;
  SDL_free(base);
  return dir;
}

std::string Application::DataDirectory() {
  const std::string base = BaseDirectory();
  const std::string installed = base + HACKMIRE_DATA_FROM_BINARY "/";
  std::error_code error;
  // With an error_code, is_directory returns false instead of throwing when the folder cannot be
  // examined, and base is used.
  return std::filesystem::is_directory(installed, error) ? installed : base;
}

std::string Application::DataFileAddress(const std::string& fileName) {
  std::string path = DataDirectory() + fileName;
  std::string address = "file://";
  static const char* hex = "0123456789ABCDEF";
  // Bytes are read as unsigned so that c >> 4 stays within 0..15 for non-ASCII text; a space
  // (0x20) becomes %20.
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += hex[c >> 4];
      address += hex[c & 15];
    }
  }
  return address;
}

void Application::Reset() {
  // openForReal and detected_ keep their values across a reset.
  quitRequested_ = false;
  lastURL_.clear();
  debugKeys = false;
  overridden_ = false;
}

namespace {
// A test begins as a fresh process would: no debug keys, no quit, no language override.
const bool g_registered = [] {
  World::AddStaticReset(Application::Reset);
  return true;
}();
}  // namespace

}  // namespace hm
