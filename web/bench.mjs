// The web build's figures, in headless Chromium: what a first visit downloads, how long the page takes to
// show the menu's first frame, the page's memory after a walk into the hotel, and the pile-up frame in the
// page against the same frame of the native release build, measured in this run.
// Usage: node bench.mjs WEB_DIR NATIVE_BENCH (the native hotel_bench binary)
import { spawn, execFileSync } from "node:child_process";
import { resolve } from "node:path";
import puppeteer from "puppeteer-core";

import { Game, launchBrowser } from "./tests/game.mjs";

const webDir = resolve(process.argv[2] ?? "build/web");
const nativeBench = process.argv[3];
const goals = { web_download_bytes: 10e6, web_first_frame_ms: 3000, web_pileup_frame: 2, web_memory_mb: 256 };

// The page's server, counting what it sends.
function serve() {
  const server = spawn(process.execPath, [new URL("../tools/web/serve.mjs", import.meta.url).pathname, webDir, "0"],
    { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, HOTEL_SERVE_COUNT: "1" } });
  const counted = { bytes: 0 };
  return new Promise((done) => {
    let url = null;
    server.stdout.on("data", (d) => {
      for (const line of String(d).split("\n")) {
        const sent = /^sent (\d+) /.exec(line);
        if (sent) counted.bytes += Number(sent[1]);
        const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(line);
        if (m && !url) done({ url: (url = m[0]), counted, stop: () => server.kill() });
      }
    });
  });
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const tablet = { width: 1280, height: 800, hasTouch: true, isMobile: true, deviceScaleFactor: 1 };
const lines = [];

const browser = await launchBrowser(puppeteer);
try {
  // A first visit, from a fresh profile: everything it downloads until the offline worker has its copies.
  let server = await serve();
  const game = await Game.open(browser, server.url, tablet);
  const firstFrame = await game.page.evaluate(() => window.hotel.firstFrameMs);
  await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
  await sleep(1000);
  lines.push(["figure", "web_download_bytes", server.counted.bytes, `${(server.counted.bytes / 1e6).toFixed(2)} MB`]);
  lines.push(["figure", "web_first_frame_ms", Math.round(firstFrame), "first visit, localhost"]);
  await game.reload();
  const again = await game.page.evaluate(() => window.hotel.firstFrameMs);
  lines.push(["figure", "web_first_frame_again_ms", Math.round(again), "second visit, from the offline worker"]);

  // Memory after a walk into the hotel: the wasm heap and the JavaScript heap of the page.
  await game.enterHotel();
  await game.pressUntil("poolButton", (d) => game.active(d, "Hotel/panel8"));
  await sleep(2000);
  const metrics = await game.page.metrics();
  const heap = await game.page.evaluate(() => window.Module.HEAP8.length);
  const mb = (heap + metrics.JSHeapTotalSize) / 1048576;
  lines.push(["figure", "web_memory_mb", Math.round(mb), `wasm heap ${Math.round(heap / 1048576)} MB + JS heap`]);
  await game.close();
  server.stop();

  // The pile-up in the page, then natively.
  server = await serve();
  const page = await (await browser.createBrowserContext()).newPage();
  const said = new Promise((done) => page.on("console", (m) => {
    const v = /pileup_frame_us ([\d.]+)/.exec(m.text());
    if (v) done(Number(v[1]));
  }));
  await page.goto(server.url + "?bench=pileup");
  const webUs = await Promise.race([said, sleep(180000).then(() => NaN)]);
  server.stop();
  let nativeUs = NaN;
  if (nativeBench) {
    const out = execFileSync(nativeBench, ["--benchmark_filter=BM_PileupFrame", "--benchmark_format=json"],
      { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
    nativeUs = JSON.parse(out.slice(out.indexOf("{"), out.lastIndexOf("}") + 1)).benchmarks[0].scene_us_per_frame;
  }
  lines.push(["ratio", "web_pileup_frame", webUs / nativeUs,
    `page ${webUs.toFixed(1)} us, native ${Number(nativeUs).toFixed(1)} us a frame`]);
} finally {
  await browser.close();
}

for (const [kind, name, value, note] of lines)
  console.log(`${kind} ${name} ${kind === "ratio" ? value.toFixed(3) : value} (${note})`);
console.log(`\n${"web".padEnd(26)} ${"value".padStart(10)} ${"goal".padStart(10)}  held`);
for (const [kind, name, value] of lines) {
  const goal = goals[name];
  const shown = kind === "ratio" ? value.toFixed(3) : String(value);
  console.log(`${name.padEnd(26)} ${shown.padStart(10)} ${goal === undefined ? "-".padStart(10) : String(goal).padStart(10)}  ${
    goal === undefined ? "-" : value <= goal ? "yes" : "NO"}`);
}
