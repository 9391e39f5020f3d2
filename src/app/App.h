#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace hm {

/// One run of the game in the stages a host drives: Parse the command line, SetUp the
/// devices and the first scene, Step once per frame, TearDown. The desktop loop is RunApp;
/// a browser host calls Step from its animation-frame callback instead, so Step never waits.
class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Reads the command line, the configuration and the input script. False when the run ends
  /// here: after --help (exit code 0) or on a bad argument, script or configuration (2).
  bool Parse(int argc, char** argv);
  /// Starts SDL, the preference store, drawing, sound and the world, and asks for the first
  /// scene. False when the run cannot start (exit code 1 without SDL or when another game holds
  /// the store, 2 for an unknown scene). A headless run without --prefs plays on a throwaway
  /// in-memory store and never reads, creates or changes the player's.
  bool SetUp();
  /// How far SetUpNext has brought the start.
  enum class SetUpState { Going, Done, Failed };
  /// Runs only the next stage of SetUp, for a host that must hand control back between them:
  /// a browser tab would freeze for the whole start. Going while stages are left, then Done
  /// (the run may Step) or Failed (as SetUp's false); SetUp is these stages run through.
  SetUpState SetUpNext();
  /// The stage SetUpNext runs next, named for the host's timings; empty once none is left.
  const char* NextStageName() const;
  /// Leaves the sound device closed at SetUp until OpenSound: a browser lets sound start only
  /// from a gesture of the player's, and the device costs the start a long moment. Until then
  /// the run plays on in silence. Called before SetUp.
  void OpenSoundLater();
  /// Opens the sound device if the run plays sound and it is not open yet, now or, before
  /// SetUp has made it, at SetUp. Safe to call at any time and any number of times.
  void OpenSound();
  /// Seconds of a frame, from its input on, that leave room for the warm-up's next slice
  /// (WarmUp::budget); 0 keeps the warm-up's own. Called before SetUp.
  void SetWarmUpBudget(double seconds);
  /// Whether anyone can see the screen: while not (a page's cover hides it), frames run on
  /// without being drawn. Seen from the start.
  void SetSeen(bool seen);
  /// Runs one frame. False once the run is over: its frame count reached, the window closed,
  /// a scripted or in-game quit.
  bool Step();
  /// What the last Step spent, for a host's timings: the game's own frame without its drawing
  /// calls, the drawing calls, and drawing what they asked for and showing it. A windowed run
  /// holds back a frame that would look like the one on screen: then `drawn` is true and
  /// `shown` false, and the present cost nearly nothing.
  struct FrameCost {
    double stepSeconds = 0;
    double drawSeconds = 0;
    double presentSeconds = 0;
    bool drawn = false;
    bool shown = false;
  };
  const FrameCost& LastFrameCost() const;
  /// Seconds a desktop loop waits after a Step to hold 60 frames a second; 0 headless.
  double IdleSeconds() const;
  /// Writes the state account of a run that started, frees what SetUp made (safe after any
  /// stage) and returns the process exit code.
  int TearDown();

 private:
  // The stages of SetUp, in their order; each false ends the run with its exit code set.
  struct Stage {
    const char* name;
    bool (App::*run)();
  };
  static std::span<const Stage> Stages();
  bool LockStore();
  bool StartSdl();
  bool OpenStore();
  bool StartDrawing();
  bool StartSound();
  bool BuildWorld();
  bool PaintPictures();
  bool RegisterScenes();
  bool AskFirstScene();
  // The first frame's scene, its labels' texts and its pictures, each made in a stage of its
  // own before that frame, which then only draws.
  bool BuildFirstScene();
  /// While a slice of a stage may go on.
  std::function<bool()> AheadSlice() const;
  bool MakeFirstTexts();
  bool PaintFirstPictures();
  /// --record writes the session's start, once the first scene is known; --replay checks that
  /// its screen came out at the recorded size.
  bool StartSession(int firstScene);

  struct Run;
  /// Ends the start: the reason as one line, in a box too for a player without a terminal.
  void FailStart(const std::string& reason, int exitCode);
  /// A live frame's input: scripted clicks' releases, the script's events and the bot's; true
  /// when the script quits after this frame.
  static bool FeedLiveInput(Run& r, int frame);
  /// The screen's size in pixels as the game sees it.
  static std::pair<int, int> ScreenOf(const Run& r);
  std::unique_ptr<Run> run_;
};

/// Runs the game with the given command line in the desktop loop; returns the process exit
/// code (2 for a bad argument, script or configuration).
int RunApp(int argc, char** argv);

/// How a player learns why the game cannot start (its store held by another copy or unusable,
/// a bad configuration, no SDL) when no terminal shows the standard error, as when it was
/// started from the desktop's menu: the same one line in a message box, before the game exits
/// with the same code. Tests put their own functions here.
struct StartFailureBox {
  /// Whether the standard error is a terminal (a player reads the line there).
  static bool (*stderrIsTerminal)();
  /// Shows the reason, without the "hackmire: " of its line, and returns when it is closed.
  static void (*show)(const std::string& reason);
};

/// Runs run(argc, argv) so that nothing it throws leaves the process as an
/// abort: an escaped exception is one line on stderr and exit code 1.
int RunGuarded(int argc, char** argv, int (*run)(int, char**));

}  // namespace hm
