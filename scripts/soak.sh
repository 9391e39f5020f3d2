#!/usr/bin/env bash
# Plays the game headless under AddressSanitizer and UBSan for MINUTES (default 10): several
# workers at once, each run a new seed starting in the menu, play or a shop, driven by random
# scripted swipes, taps and button clicks (pause, resume, restart, menu, saw, blood colour,
# the shops); in half the runs the autoplay bot does the slicing, when the game has one. Each
# worker keeps its own store across its runs, so careers grow and game overs and purchases are
# saved and loaded again. A run fails on an exit code other than 0, a sanitizer report, or
# more live objects than OBJECT_LIMIT (default 5000). Ends with a one-line summary; exit code
# 1 on any finding, with the failing runs' logs and scripts kept in build/soak/findings/.
#
#   scripts/soak.sh [MINUTES]      (JOBS=N workers, default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
minutes=${1:-10}
case "$minutes" in ''|*[!0-9.]*) echo "usage: scripts/soak.sh [MINUTES]" >&2; exit 2;; esac
jobs=${JOBS:-4}
command -v python3 >/dev/null || { echo "soak: needs python3 (apt-get install python3)" >&2; exit 2; }

scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHACKMIRE_SANITIZE=ON >/dev/null
cmake --build build/test -j "$hackmire_jobs" --target hackmire
rm -rf build/soak && mkdir -p build/soak/findings
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

exec python3 - "$minutes" "$jobs" <<'PY'
import json, os, random, subprocess, sys, time, threading

minutes, jobs = float(sys.argv[1]), int(sys.argv[2])
game = "build/test/hackmire"
object_limit = int(os.environ.get("OBJECT_LIMIT", "5000"))
deadline = time.time() + minutes * 60
help_text = subprocess.run([game, "--help"], capture_output=True, text=True).stdout
autoplay = "--autoplay" in help_text
W, H = 960, 540
# Buttons of the menu, the HUD, its panels and the shops; a name not on screen is a no-op.
buttons = ["Mode_1", "OpenMode_1", "OpenModes", "OpenBlades", "OpenBoards", "Cancel", "Pause_true",
           "Pause_false", "Reset", "OpenMenu", "CircularSaw", "OpenPanelColorBlood", "SetColorBlood_0",
           "SetColorBlood_1", "Sound", "ExitNo"] + \
          [f"BuyBlade_{i}" for i in range(1, 4)] + [f"BuyBoard_{i}" for i in range(1, 3)] + [f"Select_{i}" for i in range(4)]

def scene_exists(name):
    r = subprocess.run([game, "--headless", "--frames", "1", "--scene", name, "--prefs", "build/soak/probe.sqlite"],
                       capture_output=True, text=True)
    return r.returncode == 0
scenes = ["0", "1"] + [s for s in ("Blades", "Boards") if scene_exists(s)]

def enrich(store):
    """A career rich enough for every item of both shops, written as the game writes it."""
    subprocess.run([game, "--headless", "--frames", "1", "--prefs", store], capture_output=True)
    import sqlite3
    db = sqlite3.connect(store)
    with db:
        for key, value in (("coins", 10000000), ("exp", 100000)):
            db.execute("INSERT OR REPLACE INTO prefs(key, kind, ivalue, tvalue) VALUES(?, 0, ?, NULL)", (key, value))
    db.close()

def purchase_for(scene, account):
    """In a shop (or the menu, through its shop button) the first item not owned yet is bought
    before anything else happens: the run must end owning it."""
    if not account: return None, []
    for kind, shop, opener, scene_name in (("blades", "BuyBlade", "OpenBlades", "Blades"),
                                           ("boards", "BuyBoard", "OpenBoards", "Boards")):
        if scene not in ("0", scene_name): continue
        for i, owned in enumerate(account["game"][kind]):
            if owned: continue
            lines = [f"10 click {shop}_{i}"] if scene == scene_name else [f"10 click {opener}", f"60 click {shop}_{i}"]
            return (kind, i), lines
    return None, []

def script(rng, frames, bot, purchase=()):
    lines = list(purchase)
    frame = rng.randint(5, 40) + (120 if purchase else 0)
    while frame < frames - 10:
        kind = rng.random()
        if kind < 0.55 and not bot:
            steps = rng.randint(2, 30)
            lines.append(f"{frame} swipe {rng.uniform(0, W):.1f} {rng.uniform(0, H):.1f} "
                         f"{rng.uniform(0, W):.1f} {rng.uniform(0, H):.1f} {steps}")
            frame += steps + 2
        elif kind < 0.75:
            lines.append(f"{frame} click {rng.choice(buttons)}")
            frame += 2
        else:
            lines.append(f"{frame} tap {rng.uniform(0, W):.1f} {rng.uniform(0, H):.1f}")
            frame += 2
        frame += rng.randint(0, 90)
    return "\n".join(lines) + "\n"

lock = threading.Lock()
totals = {"runs": 0, "frames": 0, "findings": 0, "max_objects": 0, "by_scene": {}, "game_overs": 0, "bot": 0, "purchases": 0}
findings = []

def finding(worker, run, why, log, text):
    with lock:
        totals["findings"] += 1
        base = f"build/soak/findings/w{worker}-r{run}"
        with open(base + ".log", "w") as f: f.write(log)
        with open(base + ".script", "w") as f: f.write(text)
        findings.append(f"{base}: {why}")

def worker(index):
    rng = random.Random(index * 7919 + int(time.time()))
    store = f"build/soak/w{index}.sqlite"
    enrich(store)
    account = None
    run = 0
    while time.time() < deadline:
        run += 1
        seed = rng.randrange(1, 2**32)
        frames = rng.randint(600, 4000)
        scene = rng.choice(scenes)
        # The bot plays well and seldom loses; random swipes lose, so games end too.
        wanted, purchase = purchase_for(scene, account)
        bot = autoplay and rng.random() < 0.5 and not wanted
        text = script(rng, frames, bot, purchase)
        path = f"build/soak/w{index}.script"
        with open(path, "w") as f: f.write(text)
        state = f"build/soak/w{index}.json"
        if os.path.exists(state): os.remove(state)
        args = [game, "--headless", "--size", f"{W}x{H}", "--frames", str(frames), "--seed", str(seed),
                "--scene", scene, "--prefs", store, "--script", path, "--state-out", state]
        # A few drawn frames, so the renderer is soaked too.
        for n in range(rng.randint(0, 3)):
            args += ["--screenshot", f"build/soak/w{index}-{n}.png@{rng.randrange(frames)}"]
        if bot: args.append("--autoplay")
        r = subprocess.run(args, capture_output=True, text=True, errors="replace")
        log = f"$ {' '.join(args)}\n{r.stdout}{r.stderr}"
        bad = []
        if r.returncode != 0: bad.append(f"exit code {r.returncode}")
        for mark in ("AddressSanitizer", "LeakSanitizer", "runtime error:"):
            if mark in r.stderr: bad.append(mark)
        objects, over = 0, False
        try:
            with open(state) as f: account = json.load(f)
            if wanted and not account["game"][wanted[0]][wanted[1]]:
                bad.append(f"clicked to buy {wanted[0]}[{wanted[1]}] and bought nothing")
            objects = account.get("objects", 0)
            over = bool(account.get("hud", {}).get("gameOver", False))
        except Exception:
            if r.returncode == 0: bad.append("no state account")
        if objects > object_limit: bad.append(f"{objects} objects")
        with lock:
            totals["runs"] += 1
            totals["frames"] += frames
            totals["max_objects"] = max(totals["max_objects"], objects)
            totals["by_scene"][scene] = totals["by_scene"].get(scene, 0) + 1
            totals["game_overs"] += over
            totals["bot"] += bot
            totals["purchases"] += bool(wanted)
        if bad: finding(index, run, ", ".join(bad), log, text)

start = time.time()
threads = [threading.Thread(target=worker, args=(i,)) for i in range(jobs)]
for t in threads: t.start()
for t in threads: t.join()
spent = (time.time() - start) / 60
for f in findings: print("soak: finding", f, file=sys.stderr)
scenes_run = " ".join(f"{k}:{v}" for k, v in sorted(totals["by_scene"].items()))
print(f"soak: {jobs} workers, {spent:.1f} minutes, {totals['runs']} runs (scenes {scenes_run}), "
      f"{totals['frames']} frames, {totals['bot']} runs by the autoplay bot, {totals['game_overs']} ending in game over, "
      f"{totals['purchases']} buying an item, "
      f"max {totals['max_objects']} objects, {totals['findings']} findings")
sys.exit(1 if totals["findings"] else 0)
PY
