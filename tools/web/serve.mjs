// A static server for the page on 127.0.0.1, for development and tests: `node serve.mjs DIR [PORT]`
// (no port, or 0: a free one). Says "serving DIR at http://127.0.0.1:PORT/" once it listens. Like most
// hosts it names each file's version (ETag) and answers a request for the version held with 304. With
// HOTEL_SERVE_COUNT=1 it says "sent BYTES PATH" for every response (the benchmarks count the download).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const root = resolve(process.argv[2] ?? ".");
const port = Number(process.argv[3] ?? 0);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".wasm": "application/wasm",
  ".png": "image/png", ".svg": "image/svg+xml", ".gz": "application/octet-stream", ".data": "application/octet-stream",
};

const counting = process.env.HOTEL_SERVE_COUNT === "1";
const count = (bytes, path) => counting && console.log(`sent ${bytes} ${path}`);

const server = createServer(async (req, res) => {
  try {
    const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    let file = normalize(join(root, path));
    // Nothing outside the folder is served.
    if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
    let info = await stat(file);
    if (info.isDirectory()) {
      file = join(file, "index.html");
      info = await stat(file);
    }
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
    const head = { "Content-Type": types[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-cache",
      ETag: etag };
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, head);
      res.end();
      count(0, path);
      return;
    }
    const body = await readFile(file);
    res.writeHead(200, { ...head, "Content-Length": body.length });
    res.end(req.method === "HEAD" ? undefined : body);
    count(req.method === "HEAD" ? 0 : body.length, path);
  } catch (e) {
    res.writeHead(e.code === "ENOENT" || e.code === "ENOTDIR" ? 404 : 500, { "Content-Type": "text/plain" });
    res.end(e.code === "ENOENT" || e.code === "ENOTDIR" ? "not found\n" : "error\n");
  }
});
server.listen(port, "127.0.0.1", () => {
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
