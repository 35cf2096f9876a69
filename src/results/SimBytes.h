/*
 * Reads and writes 16- and 32-bit integers and 32-bit floats as little-endian bytes, lowest byte
 * first, so the results file reads the same on any host. Floats travel as their raw bit pattern
 * through std::bit_cast.
 */
#pragma once
// Little-endian values of the results file, whatever the machine.

#include <bit>
#include <cstdint>
#include <string>

namespace mz {

// Bytes 0x01 0x02 with count 2 give 0x0201, which is 513. Each byte goes through unsigned char, so
// a negative char cannot sign-extend into the higher bits.
inline std::uint32_t simBits(const char* p, int count) {
  std::uint32_t v = 0;
  for (int i = 0; i < count; ++i) v |= std::uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}
inline std::int32_t simInt(const char* p) {
  return static_cast<std::int32_t>(simBits(p, 4));
}
inline std::int16_t simShort(const char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(simBits(p, 2)));
}
inline float simFloat(const char* p) {
  return std::bit_cast<float>(simBits(p, 4));
}

inline void simPutBits(std::string& out, std::uint32_t v, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
inline void simPutInt(std::string& out, std::int32_t v) {
  simPutBits(out, static_cast<std::uint32_t>(v), 4);
}
inline void simPutShort(std::string& out, std::int16_t v) {
  simPutBits(out, static_cast<std::uint16_t>(v), 2);
}
inline void simPutFloat(std::string& out, float v) {
  simPutBits(out, std::bit_cast<std::uint32_t>(v), 4);
}

}  // namespace mz
