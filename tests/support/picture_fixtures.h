#pragma once

// Small pictures made in the test, for the thumbnail tests: a PNG of any size, a GIF of one
// pixel, and a file that only claims to be a picture (a header of 50,000 x 50,000 pixels).

#include <algorithm>
#include <cstdint>
#include <string>

namespace zentrova::testing {

namespace png_detail {

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  Put32(png, Crc32(body));
}

// A zlib stream of stored (uncompressed) blocks: no compressor needed.
inline std::string Stored(const std::string& data) {
  std::string z = "\x78\x01";
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(65535, data.size() - at);
    const bool last = at + n == data.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(data, at, n);
    at += n;
  } while (at < data.size());
  uint32_t a = 1, b = 0;
  for (const char c : data) {
    a = (a + static_cast<unsigned char>(c)) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

inline std::string Header(uint32_t width, uint32_t height, bool alpha) {
  std::string ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  ihdr += '\x08';                   // bits per sample
  ihdr += alpha ? '\x06' : '\x02';  // RGBA or RGB
  ihdr += std::string(3, '\0');     // deflate, no filter method, not interlaced
  std::string png = "\x89PNG\r\n\x1A\n";
  Chunk(png, "IHDR", ihdr);
  return png;
}

}  // namespace png_detail

// A whole PNG of width x height pixels in a colour gradient.
inline std::string PngPicture(uint32_t width, uint32_t height, bool alpha = false) {
  const uint32_t channels = alpha ? 4 : 3;
  std::string pixels;
  pixels.reserve(static_cast<size_t>(height) * (1 + width * channels));
  for (uint32_t y = 0; y < height; ++y) {
    pixels += '\0';  // no filter
    for (uint32_t x = 0; x < width; ++x) {
      pixels += static_cast<char>(x * 255 / width);
      pixels += static_cast<char>(y * 255 / height);
      pixels += static_cast<char>(128);
      if (alpha) pixels += static_cast<char>(x % 2 == 0 ? 255 : 0);
    }
  }
  std::string png = png_detail::Header(width, height, alpha);
  png_detail::Chunk(png, "IDAT", png_detail::Stored(pixels));
  png_detail::Chunk(png, "IEND", "");
  return png;
}

// A PNG whose header claims width x height pixels and whose data holds a few rows: what a
// decompression bomb shows before it is decoded.
inline std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = png_detail::Header(width, height, false);
  png_detail::Chunk(png, "IDAT", png_detail::Stored(std::string(4096, '\0')));
  png_detail::Chunk(png, "IEND", "");
  return png;
}

// A GIF of one transparent pixel.
inline std::string TinyGif() {
  return std::string(
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00\x00"
      "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
      "D\x01\x00;",
      43);
}

}  // namespace zentrova::testing
