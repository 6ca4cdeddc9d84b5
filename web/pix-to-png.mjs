// Writes a picture of the pixel cache (HOTELPIX: a 28-byte header, then RGBA rows) as a PNG file, for the
// page's icons. Usage: node pix-to-png.mjs IN.pix OUT.png
import { readFileSync, writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

const [input, output] = process.argv.slice(2);
const pix = readFileSync(input);
if (pix.subarray(0, 8).toString("latin1") !== "HOTELPIX") throw new Error(`${input}: not a pixel cache file`);
const width = pix.readUInt32LE(12), height = pix.readUInt32LE(16);
const rows = Buffer.alloc((width * 4 + 1) * height);
for (let y = 0; y < height; ++y) pix.copy(rows, y * (width * 4 + 1) + 1, 28 + y * width * 4, 28 + (y + 1) * width * 4);

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
};
const header = Buffer.alloc(13);
header.writeUInt32BE(width, 0);
header.writeUInt32BE(height, 4);
header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA, deflate, no filter, no interlace
writeFileSync(output, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
  chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]));
