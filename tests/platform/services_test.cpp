/*
 * Feeds hand-made SDL events through SdlEvents into Input and checks what a game would read back,
 * then checks two helpers of Application. A fixture case queues events, runs Pump and asserts on
 * the state that Input.Sample has just produced, so down and up flags belong to the latest Pump.
 * The Application cases change static state shared by the whole process and end with Reset.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Input.h"
#include "platform/services/Application.h"
#include "platform/services/SdlEvents.h"
#include "support/sdl_fingers.h"

namespace hm::test {
namespace {

// Holds one event reader and one input state per case, with no window, so positions are measured
// against the fixed size set in SetUp.
class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion here makes gtest skip the case's body, so nothing runs on an uninitialised
    // event queue.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SdlEvents::ConfigureHints();
    // SDL counts y downwards and Input counts it upwards, so with this height a mouse y of 100
    // must come out as 500 - 100 = 400.
    events.sizeWithoutWindow = {1000, 500};
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // Motion and button data are different members of the SDL_Event union, so the coordinates have
  // to go into the one that the type selects.
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Pump fills the input from the queue with a null window, and Sample then turns it into the
  // state of one frame; without Sample the getters would not be brought up to date.
  void Pump() {
    events.Pump(input, nullptr);
    input.Sample();
  }

  SdlEvents events;
  Input input;
};

TEST_F(SdlEventsTest, MouseBecomesThePointerWithTheOriginBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  Pump();
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_FLOAT_EQ(input.MousePosition().x, 100);
  EXPECT_FLOAT_EQ(input.MousePosition().y, 400);
  Mouse(SDL_MOUSEMOTION, 150, 80);
  Pump();
  EXPECT_TRUE(input.GetMouseButton());
  // The pointer went 50 right and, from height 400 to 420, 20 up, so the axes report a tenth of
  // the distance: 5 and 2.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 2.0f);
  Mouse(SDL_MOUSEBUTTONUP, 150, 80);
  Pump();
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(SdlEventsTest, FirstTouchDrivesThePointerAndOthersAreOnlyTouches) {
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.9f);
  Pump();
  ASSERT_EQ(input.TouchCount(), 2);
  // Finger positions are fractions of the size with y downwards: 0.1 * 1000 = 100 and (1 - 0.9) *
  // 500 = 50.
  EXPECT_FLOAT_EQ(input.GetTouch(1).position.x, 100);
  EXPECT_FLOAT_EQ(input.GetTouch(1).position.y, 50);
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_FLOAT_EQ(input.MousePosition().x, 500);

  PushFinger(SDL_FINGERMOTION, 8, 0.3f, 0.9f);  // the second finger must not move the pointer
  Pump();
  EXPECT_FLOAT_EQ(input.MousePosition().x, 500);
  PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  Pump();
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(SdlEventsTest, DuplicateDownsAndLostUpsAreSurvived) {
  PushFinger(SDL_FINGERDOWN, 3, 0.2f, 0.2f);
  PushFinger(SDL_FINGERDOWN, 3, 0.4f, 0.2f);  // a duplicate down is a move
  Pump();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 400);
  PushFinger(SDL_FINGERUP, 99, 0, 0);  // an up for a finger never seen
  Pump();
  EXPECT_EQ(input.TouchCount(), 1);

  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  Pump();
  EXPECT_EQ(input.TouchCount(), 0) << "a lost focus releases every finger";
  EXPECT_FALSE(input.GetMouseButton());
  PushFinger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
  Pump();
  EXPECT_TRUE(input.GetMouseButtonDown()) << "the next finger drives the pointer again";
}

TEST_F(SdlEventsTest, KeysAndQuit) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  Pump();
  EXPECT_TRUE(input.GetKeyDown("Escape"));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(events.Pump(input, nullptr));
}

TEST(ApplicationTest, LanguageFromLocales) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  // The language part is matched whatever its case, and it must match whole: "rus" begins with
  // "ru" yet is not Russian.
  const Case cases[] = {{"ru_RU.UTF-8", SystemLanguage::Russian}, {"ru", SystemLanguage::Russian},
                        {"RU-ru", SystemLanguage::Russian},       {"en_GB", SystemLanguage::English},
                        {"de_DE", SystemLanguage::Other},         {"C", SystemLanguage::Other},
                        {"rus", SystemLanguage::Other},           {"", SystemLanguage::Other}};
  for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;
  Application::OverrideLanguage("ru");
  EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Russian);
  Application::Reset();
}

TEST(ApplicationTest, OnlyWebAddressesAreOpened) {
  Application::openForReal = false;
  EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/privacy");
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "", "httpx://y"})
    EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  // A refused address leaves the last opened one as it was.
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.org/privacy");
  Application::Reset();
}

}  // namespace
}  // namespace hm::test
