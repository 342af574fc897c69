// A one-bit picture as PNG bytes, made as the native program's PNG writer
// makes them (libpng's defaults): a 1-bit palette image of black and the
// foreground colour, no filter, zlib level 6 with the window libpng picks
// for the image's size and the window size in the stream's header shrunk as
// libpng shrinks it, the data in IDAT chunks of 8192 bytes. pako is zlib's
// own deflate in JavaScript, so the bytes are the same as the native
// program's.
(function (root, factory) {
  if (typeof module === "object" && module.exports) module.exports = factory();
  else root.bodeplotPng = factory();
})(typeof self !== "undefined" ? self : this, function () {
  "use strict";

  const crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }

  function crc32(bytes, start, end) {
    let c = 0xffffffff;
    for (let i = start; i < end; i++) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  const idatSize = 8192;

  // The window size that the zlib header names, made as small as the data
  // allows (the stream is the same); the header's check bits follow.
  function optimizeHeader(data, size) {
    if (size > 16384 || (data[0] & 0x0f) !== 8 || (data[0] & 0xf0) > 0x70) return;
    let info = data[0] >> 4;
    let half = 1 << (info + 7);
    if (size > half) return;
    do {
      half >>= 1;
      info--;
    } while (info > 0 && size <= half);
    data[0] = (data[0] & 0x0f) | (info << 4);
    const flags = data[1] & 0xe0;
    data[1] = flags + 0x1f - (((data[0] << 8) + flags) % 0x1f);
  }

  // bits: `height` rows of `rowBytes` bytes, 8 pixels a byte, bit 7 leftmost,
  // 1 the foreground [r, g, b]. Every row is written `scaleY` times.
  function encodeOneBitPng(pako, bits, width, height, rowBytes, foreground, scaleY) {
    const usedBytes = (width + 7) >> 3;
    const rows = height * scaleY;
    const raw = new Uint8Array(rows * (usedBytes + 1));
    let at = 0;
    for (let y = 0; y < height; y++) {
      const row = bits.subarray(y * rowBytes, y * rowBytes + usedBytes);
      for (let k = 0; k < scaleY; k++) {
        raw[at++] = 0; // filter: none
        raw.set(row, at);
        at += usedBytes;
      }
    }
    // The smallest window that still holds the whole image, down from 32 KB.
    let windowBits = 15;
    if (raw.length <= 16384) {
      for (let half = 1 << 14; raw.length + 262 <= half; half >>= 1) windowBits--;
    }
    const data = pako.deflate(raw, { level: 6, windowBits, memLevel: 8, strategy: 0 });
    optimizeHeader(data, raw.length);
    const chunks = [];
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, rows);
    header.set([1, 3, 0, 0, 0], 8); // bit depth 1, palette, deflate, adaptive filtering, no interlace
    chunks.push(["IHDR", header]);
    chunks.push(["PLTE", Uint8Array.from([0, 0, 0, foreground[0], foreground[1], foreground[2]])]);
    for (let i = 0; i < data.length; i += idatSize) chunks.push(["IDAT", data.subarray(i, i + idatSize)]);
    chunks.push(["IEND", new Uint8Array(0)]);
    let size = 8;
    for (const [, body] of chunks) size += 12 + body.length;
    const png = new Uint8Array(size);
    const out = new DataView(png.buffer);
    png.set([137, 80, 78, 71, 13, 10, 26, 10], 0);
    let p = 8;
    for (const [type, body] of chunks) {
      out.setUint32(p, body.length);
      for (let i = 0; i < 4; i++) png[p + 4 + i] = type.charCodeAt(i);
      png.set(body, p + 8);
      out.setUint32(p + 8 + body.length, crc32(png, p + 4, p + 8 + body.length));
      p += 12 + body.length;
    }
    return png;
  }

  return { encodeOneBitPng };
});
