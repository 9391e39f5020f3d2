// Times a first visit's start on a slow phone in headless Chromium: each variant's page in turn,
// every run in a fresh browser context (nothing cached, no service worker), under Chromium's own
// network and processor throttling at Lighthouse's figures for its simulated phone (slow 4G:
// 1.47 Mbps down, 562.5 ms round trip; a processor four times slower). Prints per variant the
// median and every run of the first game frame after navigation, and the bytes transferred
// before it.
//
// usage: node startbench.mjs BASE_URL ROUNDS VARIANT...
//   (pages at BASE_URL/VARIANT/hackmire.html; START_BENCH_SCREEN=844x390@1.75 sets the screen)
import { launchBrowser, median, phoneUserAgent, phoneViewport } from './browser.mjs';

const [, , base, roundsText, ...variants] = process.argv;
const rounds = Number(roundsText);
const viewport = phoneViewport(process.env.START_BENCH_SCREEN || '844x390@1.75');
const browser = await launchBrowser();
const results = Object.fromEntries(variants.map((v) => [v, []]));
try {
  for (let round = 0; round < rounds; round++) {
    for (const v of variants) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setUserAgent(phoneUserAgent);
      await page.setViewport(viewport);
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 562.5, downloadThroughput: (1474.56 * 1024) / 8, uploadThroughput: (675 * 1024) / 8 });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await page.goto(`${base}/${v}/hackmire.html`, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction('window.Module && Module.hackmireFirstFrameAt', { timeout: 120000, polling: 50 });
      const r = await page.evaluate(() => {
        const at = Module.hackmireFirstFrameAt;
        const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
        const before = entries.filter((e) => e.responseEnd <= at).reduce((sum, e) => sum + e.transferSize, 0);
        return { at, before };
      });
      results[v].push(r);
      await context.close();
    }
  }
} finally {
  await browser.close();
}
for (const v of variants) {
  const r = results[v];
  console.log(`${v}_first_frame_ms: ${median(r.map((e) => e.at)).toFixed(0)}`);
  console.log(`${v}_bytes_before_first_frame: ${median(r.map((e) => e.before))}`);
  console.log(`${v}_runs_ms: ${r.map((e) => e.at.toFixed(0)).join(' ')}`);
}
