// Prints a Lighthouse report's figures as "name: value" lines: the four category scores,
// the load's timings, and the bytes that crossed the network, in all and before the game's
// first frame (the page marks it as "hackmire-first-frame").
//
// usage: node summary.mjs REPORT.json
import fs from 'node:fs';

const report = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const audits = report.audits;
const line = (name, value) => console.log(`${name}: ${value}`);
const seconds = (id) => (audits[id] && audits[id].numericValue !== undefined ? (audits[id].numericValue / 1000).toFixed(1) : 'n/a');
const mb = (bytes) => (bytes / 1e6).toFixed(2);

for (const id of ['performance', 'accessibility', 'best-practices', 'seo']) {
  const c = report.categories[id];
  line(id, c && c.score !== null ? Math.round(c.score * 100) : 'n/a');
}
line('first-contentful-paint-s', seconds('first-contentful-paint'));
line('largest-contentful-paint-s', seconds('largest-contentful-paint'));
line('speed-index-s', seconds('speed-index'));
line('interactive-s', seconds('interactive'));
const tbt = audits['total-blocking-time'];
line('total-blocking-time-ms', tbt ? Math.round(tbt.numericValue) : 'n/a');

const requests = (audits['network-requests'] && audits['network-requests'].details.items) || [];
const total = requests.reduce((sum, r) => sum + (r.transferSize || 0), 0);
line('transferred-mb', mb(total));
for (const kind of ['wasm', 'data', 'js', 'zip']) {
  const bytes = requests.filter((r) => new URL(r.url).pathname.endsWith('.' + kind))
    .reduce((sum, r) => sum + (r.transferSize || 0), 0);
  line(`transferred-${kind}-mb`, mb(bytes));
}
// The requests that had ended when the first frame was drawn (both times as observed, from
// the same start of the navigation).
const marks = (audits['user-timings'] && audits['user-timings'].details && audits['user-timings'].details.items) || [];
const firstFrame = marks.find((m) => m.name === 'hackmire-first-frame');
if (firstFrame) {
  const before = requests.filter((r) => r.networkEndTime !== undefined && r.networkEndTime <= firstFrame.startTime)
    .reduce((sum, r) => sum + (r.transferSize || 0), 0);
  line('first-frame-observed-s', (firstFrame.startTime / 1000).toFixed(2));
  line('transferred-before-first-frame-mb', mb(before));
} else {
  line('transferred-before-first-frame-mb', 'n/a (no first frame mark)');
}
