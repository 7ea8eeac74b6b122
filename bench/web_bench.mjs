// The browser build against the desktop binary on this machine, printed as one JSON object:
//   crowd frame: the same run with a crowd (a level, the automatic player, 1280x720) in headless
//     chromium and in the desktop binary's window under Xvfb, the median frame's work (events,
//     tick, drawing, presenting) over the second half of 900 frames, and their ratio;
//   first frame: navigation to the game's first drawn frame, first visit and from the offline copy;
//   first visit bytes: what the server sent for a first visit, compressed, the service worker's
//     copy included.
// Run by scripts/bench (node bench/web_bench.mjs DESKTOP_BINARY); needs build/web/site and chromium.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..");
const { findChromium, launch, launchProfile, serve } = await import(path.join(ROOT, "tests", "web", "browser.mjs"));

const LEVEL = process.env.CHALKDASH_BENCH_LEVEL || "Quesse:2";
const FRAMES = 900;
const desktopBinary = process.argv[2];
const work = mkdtempSync(path.join(os.tmpdir(), "chalkdash-web-bench-"));
const serveLog = path.join(work, "served.log");
process.env.CHALKDASH_SERVE_LOG = serveLog;

function parseWork(line) {
  const match = /frames=(\d+) median_ms=([\d.]+) p95_ms=([\d.]+)/.exec(line || "");
  if (!match) throw new Error(`no frame work line in ${JSON.stringify(line)}`);
  return { frames: Number(match[1]), median_ms: Number(match[2]), p95_ms: Number(match[3]) };
}

function servedBytes() {
  let total = 0;
  for (const line of readFileSync(serveLog, "utf8").split("\n").filter(Boolean)) total += Number(line.split(" ")[1]);
  return total;
}

const figures = {};
const server = await serve();
const browser = await launch(findChromium());
try {
  const desktopScreen = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
  // First visit: nothing cached, then the offline copy.
  const context = await launchProfile(findChromium(), path.join(work, "profile"), desktopScreen);
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(server.url + "?autostart=1");
  await page.waitForFunction(() => window.chalkdashFirstFrame !== undefined, null, { timeout: 60000 });
  figures.first_frame_ms = await page.evaluate(() => window.chalkdashFirstFrame);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await caches.keys()).length > 0 && navigator.serviceWorker.controller !== null,
    null, { timeout: 60000 }).catch(() => {});
  await page.waitForTimeout(1000);
  figures.first_visit_bytes = servedBytes();
  await page.goto(server.url + "?autostart=1");
  await page.waitForFunction(() => window.chalkdashFirstFrame !== undefined, null, { timeout: 60000 });
  figures.first_frame_cached_ms = await page.evaluate(() => window.chalkdashFirstFrame);
  await context.close();

  // The crowd run in the browser.
  const runContext = await browser.newContext(desktopScreen);
  const run = await runContext.newPage();
  // The browser's own frame times: the spacing of its animation frames, GPU work and all.
  await run.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.chalkdashFrameStamps = [];
    window.requestAnimationFrame = (callback) => request((stamp) => { window.chalkdashFrameStamps.push(stamp); callback(stamp); });
  });
  await run.goto(`${server.url}?autostart=1&screen=action&level=${encodeURIComponent(LEVEL)}&autoplay=1&frames=${FRAMES}&framework=1`);
  await run.waitForFunction(() => window.chalkdashFrameWork !== undefined, null, { timeout: 180000 });
  figures.web_crowd = parseWork(await run.evaluate(() => window.chalkdashFrameWork));
  const stamps = await run.evaluate(() => window.chalkdashFrameStamps);
  const gaps = stamps.slice(1).map((stamp, i) => stamp - stamps[i]).slice(-FRAMES / 2).sort((a, b) => a - b);
  figures.web_crowd.interval_median_ms = gaps[Math.floor(gaps.length / 2)];
  figures.web_crowd.interval_p95_ms = gaps[Math.floor(gaps.length * 0.95)];
  await runContext.close();
} finally {
  await browser.close();
  server.stop();
}

// The same run in the desktop binary's window.
if (desktopBinary) {
  const args = ["-a", "-s", "-screen 0 1920x1080x24", desktopBinary, "--data-dir", path.join(work, "data"), "--window",
    "1280x720", "--screen", "action", "--level", LEVEL, "--autoplay", "--frames", String(FRAMES)];
  const result = spawnSync("xvfb-run", args, {
        // Presenting without waiting for a display refresh: the frame's own work, as in the browser.
    encoding: "utf8", env: { ...process.env, CHALKDASH_FRAME_WORK: "1", SDL_AUDIODRIVER: "dummy", SDL_RENDER_VSYNC: "0" },
    timeout: 180000,
  });
  const line = (result.stdout || "").split("\n").find((l) => l.startsWith("frame work: "));
  figures.desktop_crowd = parseWork(line);
  figures.crowd_ratio = figures.web_crowd.median_ms / figures.desktop_crowd.median_ms;
}
if (process.env.CHALKDASH_BENCH_KEEP) console.error(readFileSync(serveLog, "utf8"));
rmSync(work, { recursive: true, force: true });
console.log(JSON.stringify(figures));
