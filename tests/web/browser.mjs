// What every page driver here shares: the headless Chromium they launch, the phone they pretend
// to be, and how they read a screen and sum up their rounds.
import puppeteer from 'puppeteer-core';

// Puppeteer makes a new, empty profile folder for each launch. The sandbox needs a user
// namespace that root does not get, so only root goes without it. WebGL is SwiftShader's, as on
// a machine without a GPU.
export function launchBrowser({ executablePath = process.env.CHROMIUM || '/usr/bin/chromium', extraArgs = [],
                                ...options } = {}) {
  return puppeteer.launch({
    executablePath,
    headless: true,
    args: [
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      ...extraArgs,
    ],
    ...options,
  });
}

export const phoneUserAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/130.0 Mobile Safari/537.36';

/// "WIDTHxHEIGHT@RATIO" as a phone's viewport, held sideways when it is wider than high.
export function phoneViewport(screen) {
  const found = screen.match(/^(\d+)x(\d+)@([\d.]+)$/);
  if (!found) throw new Error(`a screen is WIDTHxHEIGHT@RATIO, not "${screen}"`);
  const [width, height, ratio] = found.slice(1).map(Number);
  return { width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true, isLandscape: width > height };
}

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
