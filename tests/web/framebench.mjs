// Plays the page on a phone-sized screen in headless Chromium and times its animation frames:
// each variant's page in turn, for a number of rounds, every round a fresh page. Prints per
// variant the median over rounds of the frame rate, the median and 99th percentile of the
// intervals between animation frames, the canvas's backing store, and the page's own split of
// a frame's work (the game's step, its draw calls, the present) with the shares of frames drawn
// and of frames shown (the rest held back as unchanged).
//
// usage: node framebench.mjs BASE_URL ROUNDS SECONDS VARIANT...
//   (pages at BASE_URL/VARIANT/hackmire.html; FRAME_BENCH_SCREEN=844x390@3 sets the screen,
//    FRAME_BENCH_ARGS the game's words, "--autoplay --seed 3" by default)
import { launchBrowser, median, phoneUserAgent, phoneViewport } from './browser.mjs';

const [, , base, roundsText, secondsText, ...variants] = process.argv;
const rounds = Number(roundsText);
const seconds = Number(secondsText);
const viewport = phoneViewport(process.env.FRAME_BENCH_SCREEN || '844x390@3');
const words = (process.env.FRAME_BENCH_ARGS || '--autoplay --seed 3').split(/\s+/).filter(Boolean);
const browser = await launchBrowser();
const results = Object.fromEntries(variants.map((v) => [v, []]));
try {
  for (let round = 0; round < rounds; round++) {
    for (const v of variants) {
      const page = await browser.newPage();
      await page.setUserAgent(phoneUserAgent);
      await page.setViewport(viewport);
      // FRAME_BENCH_RATIO pretends the phone's pixel ratio is lower, to try a budget on an old page.
      if (process.env.FRAME_BENCH_RATIO) {
        await page.evaluateOnNewDocument((x) => Object.defineProperty(window, 'devicePixelRatio', { get: () => x }),
                                         Number(process.env.FRAME_BENCH_RATIO));
      }
      const q = new URLSearchParams();
      for (const a of words) q.append('arg', a);
      await page.goto(`${base}/${v}/hackmire.html?${q}`, { waitUntil: 'load' });
      await page.waitForFunction('Module.hackmireFrames > 120', { timeout: 120000, polling: 100 });
      const r = await page.evaluate((ms) => new Promise((done) => {
        const intervals = [];
        const t = Module.hackmireTimes;
        const before = t ? { ...t } : null;
        const frames0 = Module.hackmireFrames;
        let last = performance.now();
        const start = last;
        function tick(now) {
          intervals.push(now - last);
          last = now;
          if (now - start < ms) requestAnimationFrame(tick);
          else {
            const c = document.getElementById('canvas');
            const after = Module.hackmireTimes;
            const frames = Module.hackmireFrames - frames0;
            const per = (k) => (before && after ? (after[k] - before[k]) / frames : NaN);
            done({ intervals, store: `${c.width}x${c.height}`, step: per('step'), draw: per('draw'),
                   present: per('present'), drawn: before && after ? (after.drawn - before.drawn) / frames : NaN,
                   shown: before && after ? (after.shown - before.shown) / frames : NaN });
          }
        }
        requestAnimationFrame((now) => { last = now; requestAnimationFrame(tick); });
      }), seconds * 1000);
      const iv = r.intervals.slice(1).sort((a, b) => a - b);
      const total = iv.reduce((a, b) => a + b, 0);
      results[v].push({ fps: iv.length / (total / 1000), p50: iv[Math.floor(iv.length * 0.5)],
                        p99: iv[Math.min(iv.length - 1, Math.floor(iv.length * 0.99))], store: r.store,
                        step: r.step, draw: r.draw, present: r.present, drawn: r.drawn, shown: r.shown });
      await page.close();
    }
  }
} finally {
  await browser.close();
}
for (const v of variants) {
  const r = results[v];
  const m = (k, d) => { const x = median(r.map((e) => e[k])); return typeof x === 'number' ? x.toFixed(d) : 'n/a'; };
  console.log(`${v}_fps: ${m('fps', 1)}`);
  console.log(`${v}_frame_p50_ms: ${m('p50', 1)}`);
  console.log(`${v}_frame_p99_ms: ${m('p99', 1)}`);
  console.log(`${v}_backing_store: ${r[0].store}`);
  console.log(`${v}_step_ms: ${m('step', 2)}`);
  console.log(`${v}_draw_ms: ${m('draw', 2)}`);
  console.log(`${v}_present_ms: ${m('present', 2)}`);
  console.log(`${v}_drawn_share: ${m('drawn', 2)}`);
  console.log(`${v}_shown_share: ${m('shown', 2)}`);
  console.log(`${v}_rounds: ${r.map((x) => x.fps.toFixed(1) + '/' + x.p99.toFixed(1)).join(' ')}`);
}
