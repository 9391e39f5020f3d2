// Plays the same busy game in each variant of the page, the variants taking turns for a
// number of rounds, and prints per variant the median frame rate (the browser's animation
// frames cap it at 60), the median of the frames' own work in ms (which nothing caps) and
// the first frame's time after navigation.
//
// usage: node optbench.mjs BASE_URL ROUNDS VARIANT...   (pages at BASE_URL/VARIANT/hackmire-test.html)
import fs from 'node:fs';
import { launchBrowser, median } from './browser.mjs';

const [, , base, roundsText, ...variants] = process.argv;
const rounds = Number(roundsText);
const busy = fs.readFileSync(process.env.WEB_BENCH_SCRIPT || 'tests/web/busy.txt', 'utf8');
const browser = await launchBrowser();
const results = Object.fromEntries(variants.map((v) => [v, { fps: [], workMs: [], firstFrameMs: [] }]));
try {
  for (let round = 0; round < rounds; round++) {
    for (const v of variants) {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 720 });
      const q = new URLSearchParams();
      for (const a of ['--size', '1280x720', '--frames', '600', '--seed', '3', '--scene', '1']) q.append('arg', a);
      q.set('script', busy);
      await page.goto(`${base}/${v}/hackmire-test.html?${q}`, { waitUntil: 'load' });
      await page.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 180000, polling: 100 });
      const f = await page.evaluate(() => {
        const nav = performance.getEntriesByType('navigation')[0];
        return {
          fps: (Module.hackmireFrames - 1) / ((window.hackmireExitAt - Module.hackmireFirstFrameAt) / 1000),
          workMs: Module.hackmireStepMs / Module.hackmireFrames,
          firstFrameMs: Module.hackmireFirstFrameAt - nav.startTime,
        };
      });
      for (const k of Object.keys(f)) results[v][k].push(f[k]);
      await page.close();
    }
  }
} finally {
  await browser.close();
}
for (const v of variants) {
  const r = results[v];
  console.log(`${v}_fps: ${median(r.fps).toFixed(1)}`);
  console.log(`${v}_frame_work_ms: ${median(r.workMs).toFixed(2)}`);
  console.log(`${v}_first_frame_ms: ${median(r.firstFrameMs).toFixed(0)}`);
}
