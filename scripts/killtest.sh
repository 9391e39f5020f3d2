#!/usr/bin/env bash
# Kills the game N times (default 20) with SIGKILL at random moments while it plays and saves,
# alternating real-time play (a window on SDL's offscreen driver, 60 frames a second) and
# headless play at full speed, both on one store. Random swipes and, every third run, the
# autoplay bot score, so experience grows; the script adds restarts and trips to the menu, blood
# colours, debug saws (a save each) and the shops; game overs come by themselves. After each kill the game starts again on the same
# store, and the store must
#   - open cleanly: no damaged file moved aside, no fall-back to memory;
#   - hold only the values of completed save moments: experience and completed missions never
#     fall, a mission counter falls only with a mission's reward, a game over is whole (more
#     experience means a higher countMode_1, unless its mission paid and reset it), an item
#     once owned stays owned, and a new one never comes without its coins.
# Prints a one-line summary; exit code 1 on any violation (logs in build/killtest/).
#
#   scripts/killtest.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
kills=${1:-20}
case "$kills" in ''|*[!0-9]*) echo "usage: scripts/killtest.sh [N]" >&2; exit 2;; esac
command -v python3 >/dev/null || { echo "killtest: needs python3 (apt-get install python3)" >&2; exit 2; }

scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHACKMIRE_SANITIZE=ON >/dev/null
cmake --build build/test -j "$hackmire_jobs" --target hackmire
rm -rf build/killtest && mkdir -p build/killtest
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# A killed process reports no leaks; the window's GL libraries leak a little on their own.
export ASAN_OPTIONS=detect_leaks=0

exec python3 - "$kills" <<'PY'
import glob, json, os, random, signal, subprocess, sys, time

kills = int(sys.argv[1])
game = "build/test/hackmire"
store = "build/killtest/store.sqlite"
rng = random.Random(int(os.environ.get("KILL_SEED", time.time())))
W, H = 960, 540
buttons = ["Reset", "OpenMenu", "Mode_1", "OpenMode_1", "OpenPanelColorBlood", "SetColorBlood_0",
           "SetColorBlood_1", "OpenBlades", "OpenBoards", "Buy", "Select", "Back", "Pause_true", "Pause_false"]
autoplay = "--autoplay" in subprocess.run([game, "--help"], capture_output=True, text=True).stdout
counters = ["countAllAnnihilation", "countSaveLive", "countSliceHead", "countSliceHeadOfBlade_1", "countMode_1",
            "countSliceArm", "countSawUse", "countBlueSlice", "countSaveLifeGhost", "countOutlastWave",
            "countSliceHeadOfBlade_3"]

def script():
    lines, frame = [], 20
    while frame < 20000:
        r = rng.random()
        if r < 0.6:
            n = rng.randint(3, 20)
            lines.append(f"{frame} swipe {rng.uniform(0, W):.0f} {rng.uniform(0, H):.0f} "
                         f"{rng.uniform(0, W):.0f} {rng.uniform(0, H):.0f} {n}")
            frame += n + 2
        elif r < 0.75:
            lines.append(f"{frame} key S")
        elif r < 0.92:
            lines.append(f"{frame} click {rng.choice(buttons)}")
        else:
            lines.append(f"{frame} tap {rng.uniform(0, W):.0f} {rng.uniform(0, H):.0f}")
        frame += rng.randint(1, 40)
    return "\n".join(lines) + "\n"

def check_store(round_no):
    state = "build/killtest/check.json"
    if os.path.exists(state): os.remove(state)
    r = subprocess.run([game, "--headless", "--frames", "1", "--prefs", store, "--state-out", state],
                       capture_output=True, text=True, errors="replace")
    log = r.stdout + r.stderr
    problems = []
    if r.returncode != 0: problems.append(f"restart exited with {r.returncode}")
    for line in log.splitlines():
        if line.startswith("hackmire: prefs: "): problems.append(line)
    if glob.glob(store + ".damaged-*"): problems.append("a damaged copy was moved aside")
    try:
        with open(state) as f: j = json.load(f)
    except Exception as e:
        return None, problems + [f"no state account: {e}"], log
    career = dict(j["game"])
    career.update({k: j["missions"][k] for k in counters})
    return career, problems, log

def rules(before, after):
    broken = []
    if before is None: return broken
    rewarded = after["countCompleteMissions"] > before["countCompleteMissions"]
    if after["exp"] < before["exp"]: broken.append(f"exp fell {before['exp']} -> {after['exp']}")
    if after["countCompleteMissions"] < before["countCompleteMissions"]: broken.append("countCompleteMissions fell")
    # A counter goes back to 0 only with the reward of its mission.
    for k in counters:
        if after[k] < before[k] and not rewarded: broken.append(f"{k} fell {before[k]} -> {after[k]} without a reward")
    if after["exp"] > before["exp"] and after["countMode_1"] <= before["countMode_1"] and not rewarded:
        broken.append("experience of a game over without its countMode_1")
    for kind in ("blades", "boards"):
        for i, (was, now) in enumerate(zip(before[kind], after[kind])):
            if was and not now: broken.append(f"{kind}[{i}] was owned and is not")
            if now and not was and after["coins"] == before["coins"]:
                broken.append(f"{kind}[{i}] came without its coins")
    return broken

start = time.time()
previous, _, _ = check_store(0)
violations, realtime, during_save_guess, game_overs = [], 0, 0, 0
for n in range(1, kills + 1):
    path = "build/killtest/play.script"
    with open(path, "w") as f: f.write(script())
    real = n % 2 == 1
    args = [game, "--size", f"{W}x{H}", "--scene", rng.choice(["1", "1", "0"]), "--seed", str(rng.randrange(1, 2**31)),
            "--prefs", store, "--script", path, "--debug-keys"]
    if not real: args.insert(1, "--headless")
    # The bot scores but seldom loses; without it the game ends within seconds.
    bot = autoplay and n % 3 == 0
    if bot: args.append("--autoplay")
    realtime += real
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(rng.uniform(1.0, 25.0) if real else rng.uniform(0.5, 6.0))
    if proc.poll() is not None:
        err = proc.stderr.read().decode(errors="replace")
        violations.append(f"kill {n}: the game ended by itself with {proc.returncode}: {err[-500:]}")
        continue
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    proc.stderr.close()
    career, problems, log = check_store(n)
    broken = problems + (rules(previous, career) if career else [])
    if career and previous and career["countMode_1"] > previous["countMode_1"]:
        game_overs += career["countMode_1"] - previous["countMode_1"]
    if broken:
        violations.append(f"kill {n} ({'real-time' if real else 'headless'}): " + "; ".join(broken))
        with open(f"build/killtest/kill{n}.log", "w") as f: f.write(log)
        with open(f"build/killtest/kill{n}.script", "w") as f: f.write(open(path).read())
    if career: previous = career

for v in violations: print("killtest:", v, file=sys.stderr)
minutes = (time.time() - start) / 60
print(f"killtest: {kills} kills ({realtime} real-time, {kills - realtime} headless) in {minutes:.1f} minutes, "
      f"{game_overs} game overs saved between them, driver {'autoplay and random script' if autoplay else 'random script'}, exp now {previous['exp'] if previous else '?'}, "
      f"{len(violations)} violations")
sys.exit(1 if violations else 0)
PY
