// Reads the PNG files the game writes (8-bit RGB or RGBA, not interlaced) into RGBA pixels,
// so that two pictures can be compared pixel by pixel whatever their encoders chose.
import { inflateSync } from 'node:zlib';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

export function decodePng(bytes) {
  const buf = Buffer.from(bytes);
  if (buf.length < 8 || !buf.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let width = 0, height = 0, colourType = -1, palette = null;
  const data = [];
  for (let at = 8; at + 8 <= buf.length;) {
    const length = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8];
      colourType = body[9];
      if (depth !== 8 || body[12] !== 0 || ![2, 3, 6].includes(colourType))
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colourType}, interlace ${body[12]}`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 3: 1, 6: 4 }[colourType];
  if (!channels) throw new Error('PNG without a header');
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Error('PNG data too short');
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up ? up[x] : 0;
      const c = up && x >= channels ? up[x - channels] : 0;
      let v = src[x];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) >> 1; break;
        case 4: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`bad PNG filter ${filter} in row ${y}`);
      }
      out[x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    if (channels === 1) {
      const p = rows[i];
      rgba[i * 4] = palette[p * 3];
      rgba[i * 4 + 1] = palette[p * 3 + 1];
      rgba[i * 4 + 2] = palette[p * 3 + 2];
      rgba[i * 4 + 3] = 255;
    } else {
      rgba[i * 4] = rows[i * channels];
      rgba[i * 4 + 1] = rows[i * channels + 1];
      rgba[i * 4 + 2] = rows[i * channels + 2];
      rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
    }
  }
  return { width, height, rgba };
}

// How two pictures differ: null when every pixel is the same, else the number of pixels
// that differ, the largest difference of one channel, and the first such pixel.
export function comparePictures(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return { sizes: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  let pixels = 0, largest = 0, first = null;
  for (let i = 0; i < a.width * a.height; ++i) {
    let d = 0;
    for (let c = 0; c < 4; ++c) d = Math.max(d, Math.abs(a.rgba[i * 4 + c] - b.rgba[i * 4 + c]));
    if (d > 0) {
      ++pixels;
      largest = Math.max(largest, d);
      if (!first) {
        const x = i % a.width, y = Math.floor(i / a.width);
        first = { x, y, want: [...a.rgba.subarray(i * 4, i * 4 + 4)], got: [...b.rgba.subarray(i * 4, i * 4 + 4)] };
      }
    }
  }
  return pixels === 0 ? null : { pixels, largest, first };
}
