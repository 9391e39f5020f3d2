// Drives the browser build in headless Chromium: a seeded, scripted run whose
// own screenshot must match the desktop's, a swipe that scores, a reload that
// keeps the stored career, the promotion bundle, a second tab that waits for
// the first, and the installable web app: its manifest and installability, the
// service worker, a start with the network off, the download's progress and
// retry, and the "turn sideways" cover's pause. Prints one line per check;
// exits 1 on a failure.
//
// usage: node smoke.mjs URL DESKTOP_SHOT.png DESKTOP_STATE.json
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import zlib from 'node:zlib';
import { launchBrowser, phoneUserAgent } from './browser.mjs';

const [, , base, desktopShot, desktopState] = process.argv;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const failures = [];
const pageErrors = [];

function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) failures.push(name);
}

// Decodes an 8-bit RGB or RGBA PNG (what SDL writes) into raw pixels.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const colour = data[9];
      if (data[8] !== 8 || (colour !== 2 && colour !== 6)) throw new Error('unexpected PNG format');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

function comparePngs(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { same: false, why: `${a.width}x${a.height} vs ${b.width}x${b.height}` };
  let total = 0, off = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; i++) {
    let d = 0;
    for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(a.pixels[i * a.channels + k] - b.pixels[i * b.channels + k]));
    total += d;
    if (d > 16) off++;
  }
  return { mean: total / n, offShare: off / n, off };
}

function address(args, script, config) {
  const q = new URLSearchParams();
  for (const a of args) q.append('arg', a);
  if (script !== undefined) q.set('script', script);
  if (config !== undefined) q.set('config', JSON.stringify(config));
  return `${base}?${q}`;
}

async function runToExit(page, url, timeoutMs = 120000) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction('window.hackmireExitCode !== undefined', { timeout: timeoutMs, polling: 100 });
  // The last commit's copy to IndexedDB runs after the exit; let it finish.
  await page.evaluate(() => new Promise((done) => FS.syncfs(false, () => done())));
  return page.evaluate(() => window.hackmireExitCode);
}

async function readFile(page, path, binary) {
  const data = await page.evaluate((p, bin) => {
    try {
      const bytes = FS.readFile(p);
      return bin ? Array.from(bytes) : new TextDecoder().decode(bytes);
    } catch (e) { return null; }
  }, path, binary);
  if (data === null) return null;
  return binary ? Buffer.from(data) : data;
}

// The width and height of a PNG, from its header.
function pngSize(buf) {
  return buf.length > 24 && buf.toString('ascii', 12, 16) === 'IHDR'
    ? { width: buf.readUInt32BE(16), height: buf.readUInt32BE(20) } : null;
}

// Puts the seasoned career (past its lesson) at path in the page's saves, in its browser storage.
const seasoned = Array.from(fs.readFileSync(process.env.WEB_SMOKE_SEASONED));
async function putSeasoned(page, path) {
  await page.evaluate((file, bytes) => new Promise((done) => {
    FS.writeFile(file, new Uint8Array(bytes));
    FS.syncfs(false, () => done());
  }), path, seasoned);
}

const browser = await launchBrowser({
  executablePath: chromium,
  defaultViewport: { width: 1280, height: 720 },
  extraArgs: ['--autoplay-policy=no-user-gesture-required'],
});
// A phone held sideways, and the same phone turned upright.
const landscape = { width: 800, height: 360, isMobile: true, hasTouch: true, isLandscape: true };
const upright = { width: 360, height: 800, isMobile: true, hasTouch: true, isLandscape: false };
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') pageErrors.push(m.text());
    if (process.env.WEB_SMOKE_VERBOSE) console.log('  page: ' + m.text());
  });
  page.on('requestfailed', (r) => pageErrors.push('request failed: ' + r.url()));

  const common = JSON.parse(process.env.WEB_SMOKE_ARGS);
  const script = fs.readFileSync(process.env.WEB_SMOKE_SCRIPT, 'utf8');
  const started = Date.now();
  const code = await runToExit(page, address([...common, '--screenshot', '/tmp/shot.png@' + process.env.WEB_SMOKE_SHOT_FRAME, '--state-out', '/tmp/state.json'], script));
  check('scripted run ends with exit code 0', code === 0, `exit ${code}, ${((Date.now() - started) / 1000).toFixed(1)} s`);
  // A first visit registers the service worker before the program is compiled.
  const registeredAt = await page.evaluate(() => {
    const at = (name) => { const e = performance.getEntriesByName(name)[0]; return e ? Math.round(e.startTime) : null; };
    return { registered: at('hackmire-worker-registered'), compiled: at('hackmire-instantiated') };
  });
  check('a first visit registers the worker before the program is compiled',
        registeredAt.registered !== null && registeredAt.compiled !== null && registeredAt.registered < registeredAt.compiled,
        `registered at ${registeredAt.registered} ms, compiled at ${registeredAt.compiled} ms`);

  const shot = await readFile(page, '/tmp/shot.png', true);
  check('the run wrote its screenshot', shot !== null);
  if (shot) {
    fs.writeFileSync(process.env.WEB_SMOKE_OUT + '/web-shot.png', shot);
    const r = comparePngs(decodePng(shot), decodePng(fs.readFileSync(desktopShot)));
    const close = r.mean !== undefined && r.mean < 0.5 && r.offShare < 0.001;
    check('screenshot matches the desktop one', close, r.why || `mean difference ${r.mean.toFixed(3)}, ${(r.offShare * 100).toFixed(3)} % of pixels off by more than 16`);
  }
  const stateText = await readFile(page, '/tmp/state.json', false);
  const state = stateText ? JSON.parse(stateText) : null;
  const desktop = JSON.parse(fs.readFileSync(desktopState, 'utf8'));
  check('the scripted swipe scores', state && state.score > 0, state ? `score ${state.score}` : 'no state');
  check('score and frame match the desktop run', state && state.score === desktop.score && state.frame === desktop.frame,
        state ? `web ${state.score}@${state.frame}, desktop ${desktop.score}@${desktop.frame}` : 'no state');

  // Every panel with symbols and texts of its own, in both languages, at a phone's size: the
  // page's frame must be the desktop's, which draws from the full fonts, so a glyph the page's
  // cut fonts lack (an empty box where a symbol belongs) fails here. The promotion bundle is
  // left missing in both, so its loading sign, not a download's timing, fills its corner.
  const missingBundle = base.replace(/[^/]*$/, '') + 'smoke-files/missing.zip';
  const panelConfig = { promoBundleUrl: missingBundle };
  fs.writeFileSync(process.env.WEB_SMOKE_OUT + '/panels.json', JSON.stringify(panelConfig));
  // A page of their own: the missing bundle's 404 is expected, so its console is not watched.
  const panelPage = await browser.newPage();
  panelPage.on('pageerror', (e) => pageErrors.push(String(e)));
  await runToExit(panelPage, address(['--headless', '--frames', '1']));
  const panelRuns = [
    { scene: 'Menu', frames: 100, script: 'tests/web/panels-menu.txt', shots: [['menu', 25], ['mode-1 panel', 55], ['quit dialog', 90]] },
    { scene: 'Blades', frames: 50, shots: [['blade shop', 40]] },
    { scene: 'Boards', frames: 50, shots: [['board shop', 40]] },
    { scene: 'Mode 1', frames: 620, script: 'tests/web/panels-play.txt', shots: [['pause panel', 60], ['game-over panel', 600]] },
  ];
  for (const lang of ['en', 'ru']) {
    for (const run of panelRuns) {
      // Each run in both from the same seasoned store, so that a game runs its round at once.
      const runArgs = ['--headless', '--size', '844x390', '--seed', '7', '--lang', lang, '--scene', run.scene, '--frames', String(run.frames)];
      const desktopStore = `${process.env.WEB_SMOKE_OUT}/panels-${lang}.sqlite`;
      fs.copyFileSync(process.env.WEB_SMOKE_SEASONED, desktopStore);
      await putSeasoned(panelPage, '/saves/panels.sqlite');
      const shotArgs = (folder) => run.shots.flatMap(([name, frame]) => ['--screenshot', `${folder}/${lang}-${name.replace(/ /g, '-')}.png@${frame}`]);
      const desktopRun = spawnSync(process.env.WEB_SMOKE_DESKTOP, [...runArgs, '--prefs', desktopStore, ...shotArgs(process.env.WEB_SMOKE_OUT),
        '--config', process.env.WEB_SMOKE_OUT + '/panels.json', ...(run.script ? ['--script', run.script] : [])],
        { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, encoding: 'utf8', timeout: 120000 });
      const webCode = await runToExit(panelPage, address([...runArgs, '--prefs', '/saves/panels.sqlite', ...shotArgs('/tmp')],
        run.script ? fs.readFileSync(run.script, 'utf8') : undefined, panelConfig));
      for (const [name] of run.shots) {
        const file = `${lang}-${name.replace(/ /g, '-')}.png`;
        const web = await readFile(panelPage, '/tmp/' + file, true);
        const label = `${name} (${lang}) matches the desktop`;
        if (desktopRun.status !== 0 || webCode !== 0 || !web || !fs.existsSync(process.env.WEB_SMOKE_OUT + '/' + file)) {
          check(label, false, `desktop exit ${desktopRun.status} ${(desktopRun.stderr || '').trim().split('\n').pop()}, page exit ${webCode}`);
          continue;
        }
        fs.writeFileSync(process.env.WEB_SMOKE_OUT + '/web-' + file, web);
        const r = comparePngs(decodePng(web), decodePng(fs.readFileSync(process.env.WEB_SMOKE_OUT + '/' + file)));
        // The frames agree to the pixel but for rounding; a lost glyph's box differs in hundreds.
        const close = r.mean !== undefined && r.mean < 0.5 && r.off <= 40;
        check(label, close, r.why || `mean difference ${r.mean.toFixed(3)}, ${r.off} pixels off by more than 16`);
      }
    }
  }
  await panelPage.close();

  // A game played to its end stores experience; a reload must still have it. Headless runs
  // name the page's store: without --prefs they play on a throwaway one.
  const saves = ['--prefs', '/saves/prefs.sqlite'];
  const playArgs = JSON.parse(process.env.WEB_SMOKE_CAREER_ARGS);
  const careerScript = fs.readFileSync(process.env.WEB_SMOKE_CAREER_SCRIPT, 'utf8');
  await putSeasoned(page, '/saves/prefs.sqlite');
  await runToExit(page, address([...playArgs, '--state-out', '/tmp/career.json'], careerScript));
  const first = JSON.parse((await readFile(page, '/tmp/career.json', false)) || 'null');
  const exp = first && first.game ? first.game.exp : undefined;
  check('a game stores experience', exp > 0, `exp ${exp}`);
  await runToExit(page, address(['--headless', '--frames', '5', '--scene', 'Mode 1', ...saves, '--state-out', '/tmp/again.json']));
  const again = JSON.parse((await readFile(page, '/tmp/again.json', false)) || 'null');
  const expAgain = again && again.game ? again.game.exp : undefined;
  check('a reload keeps the stored experience', expAgain === exp, `exp after reload ${expAgain}`);

  // A link is no command line: the page a player opens drops the options that would write a
  // file or name the saves (this one would write the run's account over the store), so the
  // store reads the same after it as before.
  const probe = ['--headless', '--frames', '5', '--scene', 'Menu', ...saves, '--state-out', '/tmp/probe.json'];
  await runToExit(page, address(probe));
  const storeBefore = JSON.parse((await readFile(page, '/tmp/probe.json', false)) || 'null');
  const linkPage = await browser.newPage();
  const ignored = [];
  linkPage.on('console', (m) => { if (/not taken by this page/.test(m.text())) ignored.push(m.text()); });
  linkPage.on('pageerror', (e) => pageErrors.push(String(e)));
  await linkPage.goto(base.replace(/[^/]*$/, '') +
    'hackmire.html?arg=--frames&arg=30&arg=--state-out&arg=%2Fsaves%2Fprefs.sqlite&script=quit&config=%7B%7D', { waitUntil: 'load' });
  await linkPage.waitForFunction('Module.hackmireFrames > 90', { timeout: 60000, polling: 50 });
  const linkRan = await linkPage.evaluate(() => window.hackmireExitCode === undefined && args.length === 0);
  await linkPage.evaluate(() => new Promise((done) => FS.syncfs(false, () => done())));
  await linkPage.close();
  await runToExit(page, address(probe));
  const storeAfter = JSON.parse((await readFile(page, '/tmp/probe.json', false)) || 'null');
  const same = storeBefore && storeAfter && JSON.stringify(storeBefore.store) === JSON.stringify(storeAfter.store);
  check('a link with file options leaves the store as it was', same && storeAfter.store.exp === exp && linkRan && ignored.length > 0,
        `exp ${storeBefore && storeBefore.store.exp} then ${storeAfter && storeAfter.store.exp}, ` +
        `running past frame 30 with no option taken ${linkRan}, ${ignored.length} refusals logged`);

  // The web app: a manifest linked from the page that Chromium reads without a complaint,
  // icons of the sizes it names, and a page Chromium would install.
  const linked = await page.evaluate(() => {
    const link = document.querySelector('link[rel="manifest"]');
    return link ? link.href : null;
  });
  let manifest = null;
  if (linked) {
    manifest = await page.evaluate((url) => fetch(url).then((r) => r.text()), linked);
    try { manifest = JSON.parse(manifest); } catch (e) { manifest = null; }
  }
  const icons = (manifest && manifest.icons) || [];
  check('the page links a manifest that parses', manifest !== null, linked || 'no <link rel="manifest">');
  check('the manifest names the app, fullscreen and landscape, with colours',
        manifest && manifest.name && manifest.short_name && manifest.display === 'fullscreen' &&
        manifest.orientation === 'landscape' && /^#/.test(manifest.theme_color || '') &&
        /^#/.test(manifest.background_color || '') && !!manifest.start_url,
        manifest ? `${manifest.name}, ${manifest.display}, ${manifest.orientation}, ${manifest.theme_color}/${manifest.background_color}` : 'none');
  const iconsFound = [];
  for (const icon of icons) {
    const url = new URL(icon.src, linked).href;
    const bytes = await page.evaluate((u) => fetch(u).then((r) => (r.ok ? r.arrayBuffer() : null))
      .then((b) => (b ? Array.from(new Uint8Array(b)) : null)), url);
    const size = bytes ? pngSize(Buffer.from(bytes)) : null;
    if (size && icon.sizes === `${size.width}x${size.height}`) iconsFound.push(`${icon.sizes}${icon.purpose === 'maskable' ? ' maskable' : ''}`);
  }
  check('its icons are PNGs of 192 and 512 px, one maskable',
        iconsFound.includes('192x192') && iconsFound.includes('512x512') && iconsFound.includes('512x512 maskable'),
        iconsFound.join(', ') || 'none');
  const cdp = await page.createCDPSession();
  const parsed = await cdp.send('Page.getAppManifest').catch((e) => ({ failed: String(e) }));
  check('Chromium parses the manifest without errors', !parsed.failed && parsed.errors && parsed.errors.length === 0,
        parsed.failed || (parsed.errors || []).map((e) => e.message).join('; ') || `${(parsed.data || '').length} bytes`);

  // The first frame has the worker fill its cache; from the next load on it serves the page.
  const worker = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then((r) => !!r.active),
    new Promise((done) => setTimeout(() => done(false), 20000)),
  ]));
  await page.goto(address(['--headless', '--frames', '5', '--scene', 'Mode 1']), { waitUntil: 'load' });
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  const cacheNames = await page.evaluate(() => caches.keys());
  const build = await page.evaluate(() => files.wasm.replace(/^hackmire-|\.wasm$/g, ''));
  check('the service worker registers and controls the page', worker && controlled,
        `active ${worker}, controlling ${controlled}, caches ${cacheNames.join(' ')}`);
  check('its cache is named by the build', cacheNames.length === 1 && cacheNames[0] === 'hackmire-' + build,
        cacheNames.join(' '));
  const installable = await cdp.send('Page.getInstallabilityErrors').catch((e) => ({ failed: String(e) }));
  check('Chromium finds the page installable',
        !installable.failed && installable.installabilityErrors && installable.installabilityErrors.length === 0,
        installable.failed || (installable.installabilityErrors || []).map((e) => e.errorId).join(', ') || 'no errors');
  await cdp.detach();
  await page.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 60000, polling: 100 });

  // The menu plays the promotion bundle packed with the page. Its pictures are unpacked a slice a
  // frame, so the 24 of the built-in bundle take a few hundred frames.
  await runToExit(page, address(['--headless', '--size', '960x540', '--frames', '480', '--state-out', '/tmp/menu.json']));
  const menu = JSON.parse((await readFile(page, '/tmp/menu.json', false)) || 'null');
  const m = menu && menu.menu;
  check('the menu loads the promotion bundle', m && m.loaded === true && m.sprites > 0 && !m.bundleError,
        m ? `loaded ${m.loaded}, ${m.sprites} frames, error ${m.bundleError}` : 'no menu state');

  // The same bundle over http through the browser's fetch, and a missing one:
  // the menu keeps its loading sign, names the address, and nothing breaks.
  const served = base.replace(/[^/]*$/, '') + 'smoke-files/';
  const menuArgs = ['--headless', '--size', '960x540', '--frames', '480', '--state-out', '/tmp/menu.json'];
  await runToExit(page, address(menuArgs, undefined, { promoBundleUrl: served + 'promo.zip' }));
  const fetched = JSON.parse((await readFile(page, '/tmp/menu.json', false)) || 'null');
  const f = fetched && fetched.menu;
  check('the menu fetches a bundle over http', f && f.loaded === true && f.sprites > 0,
        f ? `loaded ${f.loaded}, ${f.sprites} frames, error ${f.bundleError}` : 'no menu state');
  const missingPage = await browser.newPage();
  await runToExit(missingPage, address(menuArgs, undefined, { promoBundleUrl: served + 'missing.zip?token=secret' }));
  const missing = JSON.parse((await readFile(missingPage, '/tmp/menu.json', false)) || 'null');
  const g = missing && missing.menu;
  check('a missing bundle fails cleanly', g && g.loaded === false && g.loadingShown === true &&
        typeof g.bundleError === 'string' && !g.bundleError.includes('secret'),
        g ? `loaded ${g.loaded}, sign ${g.loadingShown}, error ${g.bundleError}` : 'no menu state');
  await missingPage.close();

  // Two tabs on one origin share the saves: a second one waits, saying why, while the first
  // plays, and starts once the first is closed, with what the first stored.
  const holder = await browser.newPage();
  await holder.goto(address(['--headless', '--frames', '1000000', '--scene', 'Mode 1']), { waitUntil: 'load' });
  await holder.waitForFunction('Module.hackmireFrames > 5', { timeout: 60000, polling: 50 });
  const waiter = await browser.newPage();
  waiter.on('pageerror', (e) => pageErrors.push(String(e)));
  await waiter.goto(address(['--headless', '--frames', '5', '--scene', 'Mode 1', ...saves, '--state-out', '/tmp/second.json']), { waitUntil: 'load' });
  await new Promise((done) => setTimeout(done, 1500));
  const held = await waiter.evaluate(() => ({
    started: !!window.hackmireSavesLoaded || !!Module.hackmireFrames,
    told: document.getElementById('busy').classList.contains('shown'),
  }));
  check('a second tab waits while the first plays', !held.started && held.told,
        `started ${held.started}, message shown ${held.told}`);
  await holder.close();
  await waiter.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 60000, polling: 100 });
  const second = JSON.parse((await readFile(waiter, '/tmp/second.json', false)) || 'null');
  const expSecond = second && second.game ? second.game.exp : undefined;
  check('it starts once the first is closed, with its saves', expSecond === exp, `exp ${expSecond}`);
  await waiter.close();

  // Figures, not checks: the start to the first frame, and the frame rate of
  // busy play drawn in the page's WebGL canvas.
  const busy = fs.readFileSync(process.env.WEB_SMOKE_BUSY_SCRIPT, 'utf8');
  await page.goto(address(['--size', '1280x720', '--frames', '600', '--seed', '3', '--scene', '1'], busy), { waitUntil: 'load' });
  // The sound device opens at the player's first gesture, inside it, as browsers require; not before.
  await page.waitForFunction('Module.hackmireFrames > 60', { timeout: 120000, polling: 50 });
  const soundContext = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const soundBefore = await soundContext();
  await page.mouse.click(5, 5);
  const soundAfter = await soundContext();
  check('the sound starts at the first gesture, not before', soundBefore === 'none' && soundAfter === 'running',
        `before ${soundBefore}, after a click ${soundAfter}`);
  await page.waitForFunction('Module.hackmireFrames > 400', { timeout: 120000, polling: 50 });
  await page.screenshot({ path: process.env.WEB_SMOKE_OUT + '/web-page.png' });
  await page.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 120000, polling: 100 });
  const figures = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const firstFrame = Module.hackmireFirstFrameAt - nav.startTime;
    const seconds = (window.hackmireExitAt - Module.hackmireFirstFrameAt) / 1000;
    return { firstFrame, fps: (Module.hackmireFrames - 1) / seconds };
  });
  console.log(`web figures: first frame ${figures.firstFrame.toFixed(0)} ms after navigation; busy play ${figures.fps.toFixed(1)} frames/s at 1280x720`);

  // A first visit on a slow network: the bar grows with the share downloaded. A visit
  // whose download breaks says so and offers a retry that then starts the game. Each in a
  // fresh profile, so nothing is cached yet.
  const slow = await browser.createBrowserContext();
  const slowPage = await slow.newPage();
  await slowPage.emulateNetworkConditions({ download: 9e6 / 8, upload: 9e6 / 8, latency: 150 });
  await slowPage.goto(address(['--headless', '--frames', '5', '--scene', 'Mode 1']), { waitUntil: 'domcontentloaded' });
  await slowPage.waitForFunction('window.hackmireLoadShare > 0.3', { timeout: 60000, polling: 20 });
  const shown = await slowPage.evaluate(() => ({
    share: window.hackmireLoadShare,
    bar: document.getElementById('fill').getBoundingClientRect().width / document.getElementById('bar').getBoundingClientRect().width,
    text: document.getElementById('share').textContent,
    visible: getComputedStyle(document.getElementById('loading')).display !== 'none',
  }));
  await slowPage.screenshot({ path: process.env.WEB_SMOKE_OUT + '/web-loading.png' });
  check('a slow first visit shows the share downloaded', shown.visible && shown.share < 1 && Math.abs(shown.bar - shown.share) < 0.05 &&
        shown.text.includes(Math.floor(shown.share * 100) + ' %'), `${shown.text}, bar at ${(shown.bar * 100).toFixed(0)} %`);
  await slowPage.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 120000, polling: 100 });
  await slow.close();

  const broken = await browser.createBrowserContext();
  const retried = await broken.newPage();
  let cut = true;
  await retried.setRequestInterception(true);
  retried.on('request', (r) => (cut && r.url().endsWith('.wasm') ? r.abort('internetdisconnected') : r.continue()));
  await retried.goto(address(['--headless', '--frames', '5', '--scene', 'Mode 1', '--state-out', '/tmp/retry.json']), { waitUntil: 'load' });
  await retried.waitForFunction('window.hackmireLoadFailed !== undefined', { timeout: 30000, polling: 50 }).catch(() => {});
  const failedShown = await retried.evaluate(() => ({
    said: document.getElementById('failure').textContent,
    retry: getComputedStyle(document.getElementById('retry')).display !== 'none',
  }));
  cut = false;
  await Promise.all([retried.waitForNavigation({ waitUntil: 'load' }), retried.click('#retry')]).catch(() => {});
  const retryCode = await retried.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 60000, polling: 100 })
    .then(() => retried.evaluate(() => window.hackmireExitCode)).catch(() => undefined);
  check('a broken download says so and its retry starts the game', /failed/.test(failedShown.said) && failedShown.retry && retryCode === 0,
        `"${failedShown.said}", retry button ${failedShown.retry}, exit after retry ${retryCode}`);
  await broken.close();

  // The phone turned upright mid-round: the cover shows and the round pauses; turned back, it
  // stays paused for the player to resume.
  const phone = await browser.newPage();
  phone.on('pageerror', (e) => pageErrors.push(String(e)));
  await phone.setUserAgent(phoneUserAgent);
  for (const back of [false, true]) {
    await phone.setViewport(landscape);
    await phone.goto(address(['--headless', '--size', '960x540', '--frames', '240', '--seed', '7', '--scene', 'Mode 1',
                              '--state-out', '/tmp/portrait.json']), { waitUntil: 'load' });
    await phone.waitForFunction('Module.hackmireFrames > 30', { timeout: 60000, polling: 20 });
    if (!back) {
      // Two fingers spread apart, as to zoom: the page never zooms, the fingers are the game's.
      const touch = await phone.createCDPSession();
      const fingers = (d) => [{ x: 400 - d, y: 180, id: 0 }, { x: 400 + d, y: 180, id: 1 }];
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
      for (let d = 30; d <= 200; d += 10) {
        await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
        await new Promise((done) => setTimeout(done, 16));
      }
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await touch.detach();
      await new Promise((done) => setTimeout(done, 300));
      const scale = await phone.evaluate(() => visualViewport.scale);
      check('a two-finger spread does not zoom the page', scale === 1, `scale ${scale}`);
    }
    await phone.setViewport(upright);
    await phone.waitForFunction('Module.hackmireFrames > 90', { timeout: 60000, polling: 20 });
    const cover = await phone.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    if (!back) await phone.screenshot({ path: process.env.WEB_SMOKE_OUT + '/web-portrait.png' });
    else await phone.setViewport(landscape);
    await phone.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 60000, polling: 100 });
    await phone.evaluate(() => new Promise((done) => FS.syncfs(false, () => done())));
    const s = JSON.parse((await readFile(phone, '/tmp/portrait.json', false)) || 'null');
    const paused = s && s.timeScale === 0 && s.hud && s.hud.paused === true;
    check(back ? 'turned back to landscape the round stays paused' : 'the "turn sideways" cover pauses the round',
          cover && paused, s ? `cover ${cover}, timeScale ${s.timeScale}, hud.paused ${s.hud && s.hud.paused}` : 'no state');
  }
  await phone.close();

  // A phone held upright from the start, as the audits hold theirs: under the cover the game
  // runs without drawing, and draws once turned sideways.
  const upheld = await browser.newPage();
  upheld.on('pageerror', (e) => pageErrors.push(String(e)));
  await upheld.setUserAgent(phoneUserAgent);
  await upheld.setViewport(upright);
  await upheld.evaluateOnNewDocument(() => {
    window.hackmireDraws = 0;
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
      for (const name of ['drawArrays', 'drawElements', 'clear']) {
        const call = context.prototype[name];
        context.prototype[name] = function (...args) { window.hackmireDraws++; return call.apply(this, args); };
      }
    }
  });
  await upheld.goto(address(['--size', '960x540', '--frames', '1000000', '--scene', 'Menu']), { waitUntil: 'load' });
  await upheld.waitForFunction('Module.hackmireFrames > 60', { timeout: 60000, polling: 20 });
  const drawnCovered = await upheld.evaluate(() => window.hackmireDraws);
  await upheld.setViewport(landscape);
  await upheld.waitForFunction('Module.hackmireFrames > 90', { timeout: 60000, polling: 20 });
  const drawnTurned = await upheld.evaluate(() => window.hackmireDraws);
  check('under the cover nothing is drawn; turned sideways the game draws', drawnCovered === 0 && drawnTurned > 0,
        `WebGL calls ${drawnCovered} covered, ${drawnTurned} once turned`);
  await upheld.close();

  // A phone of pixel ratio 3 held sideways: the canvas's backing store keeps to its pixel
  // budget (more than one device pixel per CSS pixel, no more than a 1280x720 frame), and a
  // touch still lands on the very pixel under the finger.
  const dense = await browser.newPage();
  dense.on('pageerror', (e) => pageErrors.push(String(e)));
  await dense.setUserAgent(phoneUserAgent);
  await dense.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await dense.goto(address(['--frames', '90', '--scene', 'Menu', '--record', '/tmp/touch.jsonl']), { waitUntil: 'load' });
  await dense.waitForFunction('Module.hackmireFrames > 30', { timeout: 60000, polling: 20 });
  const fingers = await dense.createCDPSession();
  const finger = { x: 211, y: 98, id: 0 };
  await fingers.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
  await fingers.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await fingers.detach();
  const store = await dense.evaluate(() => ({ width: document.getElementById('canvas').width, height: document.getElementById('canvas').height }));
  await dense.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 60000, polling: 100 });
  const recorded = ((await readFile(dense, '/tmp/touch.jsonl', false)) || '').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  const touch = recorded.flatMap((l) => l.input || []).find((e) => e[0] === 'touch');
  const pixels = store.width * store.height;
  check('at pixel ratio 3 the canvas keeps to its pixel budget', pixels <= 1280 * 720 && store.width > 844 && store.height > 390,
        `${store.width}x${store.height}, ${(store.width / 844).toFixed(3)} device pixels per CSS pixel`);
  const want = { x: (finger.x / 844) * store.width, y: store.height - (finger.y / 390) * store.height };
  check('a touch lands on the pixel under the finger', touch && Math.abs(touch[2] - want.x) < 0.01 && Math.abs(touch[3] - want.y) < 0.01,
        touch ? `at (${touch[2].toFixed(2)}, ${touch[3].toFixed(2)}), under the finger (${want.x.toFixed(2)}, ${want.y.toFixed(2)})` : 'no touch recorded');
  await dense.close();

  // A paused round changes nothing on screen: its frames step on but draw nothing through
  // WebGL, and the frame after the resume is drawn.
  const still = await browser.newPage();
  still.on('pageerror', (e) => pageErrors.push(String(e)));
  await still.evaluateOnNewDocument(() => {
    window.hackmireDraws = 0;
    for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
      for (const name of ['drawArrays', 'drawElements', 'clear']) {
        const call = context.prototype[name];
        context.prototype[name] = function (...args) { window.hackmireDraws++; return call.apply(this, args); };
      }
    }
    window.hackmireFrameMarks = true;
  });
  const resumeAt = 200;
  await still.goto(address(['--size', '960x540', '--frames', '240', '--seed', '7', '--scene', 'Mode 1'],
                           `1 tap 5 5\n60 click Pause_true\n${resumeAt} click Pause_false\n`), { waitUntil: 'load' });
  await still.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 60000, polling: 100 });
  const frames = await still.evaluate(() => {
    // One step per frame, then its present or its holding back, in order.
    const out = [];
    for (const e of performance.getEntriesByType('measure')) {
      if (e.name === 'hackmire-frame-step') out.push({ shown: false, drawn: false });
      else if (e.name === 'hackmire-frame-present') Object.assign(out[out.length - 1], { shown: true, drawn: true });
      else if (e.name === 'hackmire-frame-held') out[out.length - 1].drawn = true;
    }
    return out;
  });
  const pausedSpan = frames.slice(120, resumeAt);
  const heldWhilePaused = pausedSpan.filter((f) => f.drawn && !f.shown).length;
  // A scripted click presses in its frame and releases in the next, where the button acts.
  const afterResume = frames.slice(resumeAt + 1, resumeAt + 3).some((f) => f.shown);
  check('a paused round is not drawn again; the resume is drawn at once',
        frames.length >= 240 && heldWhilePaused === pausedSpan.length && afterResume,
        `${heldWhilePaused} of ${pausedSpan.length} paused frames held back, resumed frame shown ${afterResume}`);
  await still.close();

  // The cover follows the screen, not the browser's name: a phone whose browser asks for the
  // desktop site calls itself a desktop. Upright, a phone-sized touch window is covered under
  // a desktop browser's name as well; sideways it is not.
  const named = await browser.newPage();
  named.on('pageerror', (e) => pageErrors.push(String(e)));
  await named.setUserAgent((await browser.userAgent()).replace('HeadlessChrome', 'Chrome'));
  for (const [held, viewport, covered] of [
    ['upright', { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: false }, true],
    ['sideways', { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: false }, false],
  ]) {
    await named.setViewport(viewport);
    await named.goto(address(['--frames', '1000000', '--scene', 'Menu']), { waitUntil: 'load' });
    await named.waitForFunction('Module.hackmireFrames > 30', { timeout: 60000, polling: 20 });
    const shown = await named.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    await named.screenshot({ path: `${process.env.WEB_SMOKE_OUT}/web-desktop-name-${held}.png` });
    check(`${held}, a phone-sized window under a desktop browser's name is ${covered ? '' : 'not '}covered`,
          shown === covered, `cover ${shown ? 'shown' : 'hidden'}`);
  }
  await named.close();

  // A new build deployed while a player has the old one: the program under a new build's name,
  // the page and the worker naming it. The start that finds it plays on and says so in the
  // menu; the next start is the new build, and so is a return to the menu once it is ready.
  const servedFolder = process.env.WEB_SMOKE_SERVED;
  function deployChanged() {
    const old = /hackmire-([0-9A-Za-z.-]+)\.wasm/.exec(fs.readFileSync(servedFolder + '/hackmire.html', 'utf8'))[1];
    const next = old.replace(/[0-9a-f]{12}$/, (d) => [...d].map((c) => ((parseInt(c, 16) + 1) % 16).toString(16)).join(''));
    for (const name of fs.readdirSync(servedFolder)) {
      if (name.startsWith('hackmire-' + old + '.')) fs.renameSync(`${servedFolder}/${name}`, `${servedFolder}/${name.replace(old, next)}`);
    }
    for (const name of ['hackmire.html', 'hackmire-test.html', 'sw.js']) {
      fs.writeFileSync(`${servedFolder}/${name}`, fs.readFileSync(`${servedFolder}/${name}`, 'utf8').split(old).join(next));
      for (const copy of ['.gz', '.br']) fs.rmSync(`${servedFolder}/${name}${copy}`, { force: true });
    }
    return next;
  }
  // A start may begin again with the new build: wait across that reload.
  async function settle(p, condition, timeoutMs = 60000) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      const done = await p.evaluate(condition).catch(() => false);
      if (done) return true;
      await new Promise((go) => setTimeout(go, 100));
    }
    return false;
  }
  const playing = () => page.evaluate(() => files.wasm.replace(/^hackmire-|\.wasm$/g, ''));
  // A build that comes while the page runs, as over a slow network a start's own check would
  // find it: asked for through the page's own registration.
  const lookForUpdate = () => page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const secondBuild = deployChanged();
  await page.goto(address(['--headless', '--frames', '5', '--scene', 'Menu']), { waitUntil: 'load' });
  await settle(page, 'window.hackmireExitCode !== undefined');
  const firstLook = await playing().catch(() => '?');
  await page.goto(address(['--headless', '--frames', '5', '--scene', 'Menu']), { waitUntil: 'load' });
  const nextStarted = await settle(page, `window.hackmireExitCode !== undefined && files.wasm.includes('${secondBuild}')`);
  const cachesKept = await page.evaluate(() => caches.keys()).catch(() => []);
  check('a deployed build is found at a start and played by the next start at the latest',
        nextStarted && cachesKept.length === 1 && cachesKept[0] === 'hackmire-' + secondBuild,
        `the first start played ${firstLook === secondBuild ? 'it' : 'the old one'}, the next ${await playing().catch(() => '?')}; ` +
        `caches ${cachesKept.join(' ')}`);

  await page.goto(address(['--headless', '--size', '844x390', '--frames', '900', '--scene', 'Menu',
                           '--state-out', '/tmp/update.json', '--screenshot', '/tmp/update.png@880']), { waitUntil: 'load' });
  await page.waitForFunction('Module.hackmireFrames > 30', { timeout: 60000, polling: 20 });
  const thirdBuild = deployChanged();
  await lookForUpdate();
  const announced = await settle(page, 'window.hackmireUpdateReady === true');
  await page.waitForFunction('window.hackmireExitCode !== undefined', { timeout: 60000, polling: 100 });
  const toldState = JSON.parse((await readFile(page, '/tmp/update.json', false)) || 'null');
  const noticePicture = await readFile(page, '/tmp/update.png', true);
  if (noticePicture) fs.writeFileSync(process.env.WEB_SMOKE_OUT + '/web-update.png', noticePicture);
  const stillPlaying = await playing();
  check('a build that comes while the menu is open is said there, and the menu plays on',
        announced && toldState && toldState.menu.updateNotice === true && stillPlaying === secondBuild,
        `notice ${toldState && toldState.menu.updateNotice}, playing ${stillPlaying}, deployed ${thirdBuild}`);

  // The next start takes the waiting build before its program starts, then a build that comes
  // during its game is taken at the return to the menu.
  await page.goto(address(['--headless', '--size', '844x390', '--frames', '700', '--scene', 'Mode 1'],
                          fs.readFileSync('tests/web/update-return.txt', 'utf8')), { waitUntil: 'load' });
  const tookWaiting = await settle(page, `files.wasm.includes('${thirdBuild}') && Module.hackmireFrames > 30`);
  const fourthBuild = deployChanged();
  await lookForUpdate().catch(() => {});
  const inGame = await settle(page, 'window.hackmireUpdateReady === true');
  const returnTook = await settle(page, `window.hackmireExitCode !== undefined && files.wasm.includes('${fourthBuild}')`, 90000);
  check('a return to the menu takes a build that came during the game', tookWaiting && inGame && returnTook,
        `start took the waiting build ${tookWaiting}, found in the game ${inGame}, playing ${await playing().catch(() => '?')}`);

  // The network off: the page, the program and the saves come from this device alone.
  // The games played since (some on the page's own saves) may have added to the career: what
  // the offline start must read is what is stored now.
  await runToExit(page, address(probe));
  const storedNow = JSON.parse((await readFile(page, '/tmp/probe.json', false)) || 'null');
  const expNow = storedNow ? storedNow.store.exp : undefined;
  process.kill(Number(process.env.WEB_SMOKE_SERVER_PID));
  await page.setOfflineMode(true);
  const offlineErrors = pageErrors.length;
  const offlineCode = await runToExit(page, address(['--headless', '--size', '960x540', '--frames', '480', ...saves, '--state-out', '/tmp/offline.json']))
    .catch((e) => String(e));
  const offline = JSON.parse((await readFile(page, '/tmp/offline.json', false).catch(() => null)) || 'null');
  const expOffline = offline && offline.game ? offline.game.exp : undefined;
  check('with the network off a reload starts the game and reads the saves', offlineCode === 0 && expOffline === expNow && expNow >= exp,
        `exit ${offlineCode}, exp ${expOffline}, stored ${expNow}`);
  const o = offline && offline.menu;
  check('and the menu shows its built-in bundle', o && o.loaded === true && o.sprites > 0,
        o ? `loaded ${o.loaded}, ${o.sprites} frames, error ${o.bundleError}` : 'no menu state');
  // The folder's own address, as a player's bookmark holds it, starts offline too.
  const rootStarted = await page.goto(base.replace(/[^/]*$/, ''), { waitUntil: 'load' })
    .then(() => page.waitForFunction('Module.hackmireFrames > 10', { timeout: 60000, polling: 50 })).then(() => true, (e) => String(e));
  check('with the network off the folder\'s address starts the game', rootStarted === true, String(rootStarted));
  // Chromium's own complaints about the unreachable server are expected here.
  pageErrors.splice(offlineErrors).filter((e) => !/net::ERR_|request failed|ServiceWorker|Failed to fetch/.test(e))
    .forEach((e) => pageErrors.push(e));

  check('the page logged no error', pageErrors.length === 0, pageErrors.slice(0, 5).join(' | '));
} finally {
  await browser.close();
}
console.log(`web smoke: ${failures.length ? 'failed: ' + failures.join(', ') : 'all checks passed'}`);
process.exit(failures.length ? 1 : 0);
