// Prints Lighthouse reports' figures as "name: value" lines, each the median over the
// reports given (one per run): the four category scores, the load's timings, and the bytes
// that crossed the network, in all and before the game's first frame (the page marks it as
// "hackmire-first-frame").
//
// usage: node summary.mjs REPORT.json...
import fs from 'node:fs';

function figures(report) {
  const audits = report.audits;
  const out = [];
  const add = (name, value, digits) => out.push([name, value, digits]);
  const numeric = (id) => (audits[id] && typeof audits[id].numericValue === 'number' ? audits[id].numericValue : NaN);
  for (const id of ['performance', 'accessibility', 'best-practices', 'seo']) {
    const c = report.categories[id];
    add(id, c && c.score !== null ? Math.round(c.score * 100) : NaN, 0);
  }
  add('first-contentful-paint-s', numeric('first-contentful-paint') / 1000, 1);
  add('largest-contentful-paint-s', numeric('largest-contentful-paint') / 1000, 1);
  add('speed-index-s', numeric('speed-index') / 1000, 1);
  add('interactive-s', numeric('interactive') / 1000, 1);
  add('total-blocking-time-ms', numeric('total-blocking-time'), 0);
  // The longest main-thread task as the simulation of a slower phone sees it.
  const tasks = (audits['long-tasks'] && audits['long-tasks'].details && audits['long-tasks'].details.items) || [];
  add('longest-task-ms', tasks.reduce((m, t) => Math.max(m, t.duration), 0), 0);
  const requests = (audits['network-requests'] && audits['network-requests'].details.items) || [];
  const bytes = (list) => list.reduce((sum, r) => sum + (r.transferSize || 0), 0) / 1e6;
  add('transferred-mb', bytes(requests), 2);
  for (const kind of ['wasm', 'data', 'js', 'zip']) {
    add(`transferred-${kind}-mb`, bytes(requests.filter((r) => new URL(r.url).pathname.endsWith('.' + kind))), 2);
  }
  // The requests that had ended when the first frame was drawn, both times as observed from
  // the same start of the navigation.
  const marks = (audits['user-timings'] && audits['user-timings'].details && audits['user-timings'].details.items) || [];
  const first = marks.find((m) => m.name === 'hackmire-first-frame');
  add('first-frame-observed-s', first ? first.startTime / 1000 : NaN, 2);
  add('transferred-before-first-frame-mb',
      first ? bytes(requests.filter((r) => r.networkEndTime !== undefined && r.networkEndTime <= first.startTime)) : NaN, 2);
  for (const m of marks.filter((m) => m.timingType === 'Measure' && m.name.startsWith('hackmire-'))) {
    add(`${m.name}-observed-ms`, m.duration, 0);
  }
  return out;
}

const runs = process.argv.slice(2).map((file) => figures(JSON.parse(fs.readFileSync(file, 'utf8'))));
const median = (xs) => {
  const sorted = xs.filter((x) => !Number.isNaN(x)).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};
for (const [name, , digits] of runs[0]) {
  const values = runs.map((r) => (r.find((f) => f[0] === name) || [name, NaN])[1]);
  const m = median(values);
  console.log(`${name}: ${Number.isNaN(m) ? 'n/a' : m.toFixed(digits)}`);
}
console.log(`runs: ${runs.length}`);
