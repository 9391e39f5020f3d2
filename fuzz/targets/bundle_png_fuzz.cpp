// A picture of the promotion bundle as a download may deliver it, inside an archive that is
// whole: the input is the PNG file. A mutated archive rarely passes its own checks; this one
// always does, so every input reaches the picture's header checks, the decoder and the upload.
// The picture is made within the bundle's limits, a slice of work at a time, or refused with why.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "platform/web/AssetBundle.h"
#include "platform/web/AssetLoad.h"

namespace {

void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

/// A zip archive of one entry stored as it is, with the right sizes and CRC.
std::vector<unsigned char> StoredZip(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const auto crc = static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(size)));
  auto header = [&](std::vector<unsigned char>& out) {
    Put(out, 20, 2);  // version needed
    Put(out, 0, 2);   // flags
    Put(out, 0, 2);   // stored
    Put(out, 0, 4);   // time and date
    Put(out, crc, 4);
    Put(out, static_cast<std::uint32_t>(size), 4);
    Put(out, static_cast<std::uint32_t>(size), 4);
    Put(out, static_cast<std::uint32_t>(name.size()), 2);
    Put(out, 0, 2);  // extra field
  };
  std::vector<unsigned char> zip;
  Put(zip, 0x04034b50, 4);
  header(zip);
  zip.insert(zip.end(), name.begin(), name.end());
  zip.insert(zip.end(), data, data + size);
  const auto directoryAt = static_cast<std::uint32_t>(zip.size());
  Put(zip, 0x02014b50, 4);
  Put(zip, 20, 2);  // made by
  header(zip);
  Put(zip, 0, 2);  // comment
  Put(zip, 0, 2);  // disk
  Put(zip, 0, 2);  // internal attributes
  Put(zip, 0, 4);  // external attributes
  Put(zip, 0, 4);  // the entry's offset
  zip.insert(zip.end(), name.begin(), name.end());
  const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directoryAt;
  Put(zip, 0x06054b50, 4);
  Put(zip, 0, 4);  // disks
  Put(zip, 1, 2);
  Put(zip, 1, 2);
  Put(zip, directorySize, 4);
  Put(zip, directoryAt, 4);
  Put(zip, 0, 2);  // comment
  return zip;
}

}  // namespace

HM_FUZZ_TARGET(bundle_png) {
  hm::BundleLimits limits;
  // Small enough that pictures over budget are found in a short run too.
  limits.maxPixelBytes = 1u << 20;
  limits.maxSide = 512;
  std::string error;
  auto bundle = hm::AssetBundle::Open(StoredZip("p.png", data, size), limits, error);
  HM_FUZZ_CHECK(bundle);
  auto load = bundle->LoadAssetAsync("p.png");
  // The work is bounded: the entry unpacks a slice's share at a time, the rows likewise.
  const std::size_t slicesAtMost = size / hm::AssetLoad::kSliceUnpackBytes + 2 * (limits.maxPixelBytes / hm::AssetLoad::kSliceRowBytes) + 8;
  std::size_t slices = 1;
  while (!load->IsDone()) HM_FUZZ_CHECK(++slices <= slicesAtMost);
  const hm::AssetBundle::Load& result = load->Result();
  HM_FUZZ_CHECK(load->UnpackedBytes() <= size);
  if (!result.sprite) {
    HM_FUZZ_CHECK(!result.error.empty());
    return;
  }
  int width = 0, height = 0;
  HM_FUZZ_CHECK(hm::PngSize(data, size, width, height));
  HM_FUZZ_CHECK(result.sprite->width == width && result.sprite->height == height);
  HM_FUZZ_CHECK(width <= limits.maxSide && height <= limits.maxSide);
  HM_FUZZ_CHECK(result.sprite->image.Width() == width && result.sprite->image.Height() == height);
}
