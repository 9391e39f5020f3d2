/*
 * Downloads zip bundles from a local HTTP server, opens them and loads their PNG entries, checking
 * both the good results and the text of each failure. A request is driven purely by repeated
 * IsDone() calls, as a frame loop would do, and once it ends it yields either a bundle or an
 * error. The entry tests leave the network out: they build an archive in memory, hand its bytes to
 * AssetBundle::Open, then load entries in one go or slice by slice. Pictures left over from
 * earlier bundles are process-wide state, so the test that counts them first drains what other
 * tests left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Config.h"
#include "platform/gfx/ImageFile.h"
#include "platform/web/AssetBundle.h"
#include "platform/web/AssetLoad.h"
#include "platform/web/BundleRequest.h"
#include "support/bundle_zip.h"
#include "support/http_server.h"
#include "support/case_name.h"

namespace hm::test {
namespace {

/// Short waits so that the stalled cases end in a second or two.
BundleLimits QuickLimits() {
  BundleLimits limits;
  // Fields not set here keep their defaults, so the download cases still meet the normal size and
  // entry-count limits.
  limits.connectTimeoutSeconds = 2;
  limits.totalTimeoutSeconds = 3;
  limits.lowSpeedSeconds = 1;
  return limits;
}

// If done stays false, the deadline passed first. The count in polls includes the call that found
// the request finished.
struct Polled {
  bool done = false;
  int polls = 0;
};

/// Polls the way the frame loop does, once per "frame", until the request ends or 10 s pass.
Polled PollUntilDone(BundleRequest& request) {
  Polled result;
  // Ten seconds is well beyond the 3 s total timeout of QuickLimits, so running out here means the
  // request did not keep to its own limits.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    ++result.polls;
    if (request.IsDone()) {
      result.done = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return result;
}

// GoogleTest builds a new fixture for each test, so replies set on the server by one test cannot
// reach another. Requests are locals of the test body and are therefore destroyed before the
// server.
class BundleDownloadTest : public ::testing::Test {
 protected:
  HttpServer server;
};

TEST_F(BundleDownloadTest, AGoodBundleListsItsFramesInArchiveOrder) {
  // The names are deliberately not in alphabetical order, so a sorted listing would fail, and the
  // directory entry must not appear among the assets. The two pictures differ in size so that
  // loading by name can be told from loading the first entry.
  server.Set("/good.zip", {200, ZipBytes({{"b.png", PngBytes(4, 4)}, {"a.png", PngBytes(6, 3)}, {"dir/", ""}})});
  auto request = BundleRequest::Start(server.Url("/good.zip"), false, QuickLimits());
  ASSERT_TRUE(PollUntilDone(*request).done);
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  auto bundle = request->Bundle();
  ASSERT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"b.png", "a.png"}));
  AssetBundle::Load second = bundle->LoadAsset("a.png");
  ASSERT_TRUE(second.sprite) << second.error;
  EXPECT_EQ(second.sprite->width, 6);
  EXPECT_EQ(second.sprite->height, 3);
}

struct BadCase {
  const char* name;
  HttpServer::Reply reply;
  const char* expected;  ///< a piece of the failure text
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in Test a second time.
class BadDownloadTest : public BundleDownloadTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDownloadTest, FailsWithoutBlockingAndNamesTheAddressWithoutItsQuery) {
  const BadCase& c = GetParam();
  server.Set("/bundle.zip", c.reply);
  // The reply is registered under the bare path while the request carries a query, whose value
  // must not turn up in the error text checked below.
  auto request = BundleRequest::Start(server.Url("/bundle.zip?token=secret"), false, QuickLimits());
  Polled polled = PollUntilDone(*request);
  ASSERT_TRUE(polled.done) << "the request never ended";
  EXPECT_FALSE(request->Succeeded());
  EXPECT_EQ(request->Bundle(), nullptr);
  EXPECT_NE(request->Error().find(c.expected), std::string::npos) << request->Error();
  EXPECT_NE(request->Error().find("/bundle.zip"), std::string::npos) << request->Error();
  EXPECT_EQ(request->Error().find("secret"), std::string::npos) << request->Error();
}

// A zip keeps its central directory at the end, so the first half of the file has entry data but
// no index to find it by.
std::string Truncated() {
  std::string zip = FramesZip(4);
  return zip.substr(0, zip.size() / 2);
}

// The loop runs from f0.png to f600.png, which is 601 entries, one more than the 600 in the case's
// name. The one-byte contents keep the archive far below the size limit, so the count alone must
// refuse it.
std::string TooManyEntries() {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 601; ++i) entries.emplace_back("f" + std::to_string(i) + ".png", "x");
  return ZipBytes(entries);
}

// 16u << 20 is 16,777,216, so the two large bodies are one byte over 16 MB. They differ only in
// the reply's last flag, so the limit has to hold for the bytes received and not just for a
// declared length. Truncated and Garbage answer with status 200, which leaves the archive check to
// fail them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDownloadTest,
    ::testing::Values(BadCase{"NotFound", {404, "gone"}, "404"},
                      BadCase{"NeverAnswers", {200, "", true}, "Operation"},
                      BadCase{"Truncated", {200, Truncated()}, "archive"},
                      BadCase{"Garbage", {200, std::string(5000, '\x5a')}, "archive"},
                      BadCase{"OverSixteenMegabytes", {200, std::string((16u << 20) + 1, 'z')}, "larger than"},
                      BadCase{"OverSixteenMegabytesWithoutLength", {200, std::string((16u << 20) + 1, 'z'), false, false},
                              "larger than"},
                      BadCase{"MoreThan600Entries", {200, TooManyEntries()}, "601 entries"}),
    CaseName());

TEST_F(BundleDownloadTest, ARefusedConnectionFails) {
  auto request = BundleRequest::Start("http://127.0.0.1:" + std::to_string(HttpServer::ClosedPort()) + "/b.zip",
                                      false, QuickLimits());
  ASSERT_TRUE(PollUntilDone(*request).done);
  EXPECT_FALSE(request->Succeeded());
  EXPECT_NE(request->Error().find("127.0.0.1"), std::string::npos) << request->Error();
}

TEST_F(BundleDownloadTest, AStalledServerLeavesEveryPollShortWhileItWaits) {
  server.Set("/hang.zip", {200, "", true});
  auto request = BundleRequest::Start(server.Url("/hang.zip"), false, QuickLimits());
  // Many frames pass while the answer is missing: no poll waits for the network.
  Polled polled = PollUntilDone(*request);
  EXPECT_TRUE(polled.done);
  // With 5 ms of sleep between polls, one second of waiting allows at most 200 polls. Asking for
  // more than 50 tolerates slow sleeps, yet a poll that blocked until the timeout would leave only
  // a handful.
  EXPECT_GT(polled.polls, 50);
}

TEST_F(BundleDownloadTest, DroppingARunningRequestCancelsIt) {
  server.Set("/hang.zip", {200, "", true});
  auto request = BundleRequest::Start(server.Url("/hang.zip"), false, QuickLimits());
  // These polls show that the request is still running, so the reset below really interrupts a
  // transfer.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(request->IsDone());
  auto before = std::chrono::steady_clock::now();
  request.reset();
  // One second is below the 3 s total timeout, so a destructor that sat out that timeout would
  // fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

TEST(BundleAddressTest, OnlyWebAddressesAreFetchedUnlessTheFileIsOurOwn) {
  for (const char* address : {"ftp://example.com/b.zip", "file:///etc/passwd", "gopher://x", "b.zip"}) {
    auto request = BundleRequest::Start(address, false);
    // A refusal must be visible at the very first poll, without any waiting.
    ASSERT_TRUE(request->IsDone()) << address;
    EXPECT_NE(request->Error().find("refused"), std::string::npos) << address << ": " << request->Error();
  }
  // The file does not exist, so this request may well fail; what matters is that the failure is
  // not a refusal of the file scheme.
  auto own = BundleRequest::Start("file:///nonexistent/promo.zip", true, QuickLimits());
  ASSERT_TRUE(PollUntilDone(*own).done);
  EXPECT_EQ(own->Error().find("refused"), std::string::npos) << own->Error();
}

TEST(BundleAddressTest, ConfiguredAddressesMustBeHttpOrHttps) {
  struct Case { const char* address; bool ok; };
  // Besides the scheme, which is matched without regard to case, the host counts: it may not be
  // missing, contain a space, or be empty after a user name.
  const Case cases[] = {{"https://example.com/p", true},   {"http://127.0.0.1:8080/b.zip?dl=1", true},
                        {"HTTPS://Example.com", true},      {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},     {"ftp://example.com", false},
                        {"https://", false},                {"https://exa mple.com", false},
                        {"", false},                        {"https://user@", false}};
  for (const Case& c : cases) EXPECT_EQ(Config::IsWebAddress(c.address), c.ok) << c.address;
  EXPECT_EQ(Config::LoggableAddress("https://h/p.zip?token=1#x"), "https://h/p.zip");
}

/// Entries are checked one at a time, as the menu loads them.
class BundleEntriesTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE returns from a void function and cannot be used here, so a failed opening is
  // recorded with EXPECT_TRUE and the null pointer is handed back.
  std::shared_ptr<AssetBundle> Open(const std::string& zip, BundleLimits limits = {}) {
    std::string error;
    auto bundle = AssetBundle::Open(std::vector<unsigned char>(zip.begin(), zip.end()), limits, error);
    EXPECT_TRUE(bundle) << error;
    return bundle;
  }
};

TEST_F(BundleEntriesTest, APictureWiderThan2048IsSkippedAndTheRestLoad) {
  // Both pictures are a single row high, so only the width separates them: 2048 is the last one
  // accepted. The oversized entry fails alone and leaves refusesBundle false, unlike a spent pixel
  // budget.
  auto bundle = Open(ZipBytes({{"big.png", PngBytes(2049, 1)}, {"ok.png", PngBytes(2048, 1)}}));
  AssetBundle::Load big = bundle->LoadAsset("big.png");
  EXPECT_FALSE(big.sprite);
  EXPECT_FALSE(big.refusesBundle);
  EXPECT_NE(big.error.find("2049x1"), std::string::npos) << big.error;
  EXPECT_TRUE(bundle->LoadAsset("ok.png").sprite);
}

TEST_F(BundleEntriesTest, PicturesBeyondThePixelBudgetAreRefused) {
  BundleLimits limits;
  // At 4 bytes a pixel a 64x64 picture takes 16,384 bytes, so the budget is 32,768. The second
  // picture fills it exactly and must still load; the third would bring the total to 49,152.
  limits.maxPixelBytes = 2 * 64 * 64 * 4;  // room for two 64x64 pictures
  auto bundle = Open(ZipBytes({{"1.png", PngBytes(64, 64)}, {"2.png", PngBytes(64, 64)}, {"3.png", PngBytes(64, 64)}}),
                     limits);
  EXPECT_TRUE(bundle->LoadAsset("1.png").sprite);
  EXPECT_TRUE(bundle->LoadAsset("2.png").sprite);
  AssetBundle::Load third = bundle->LoadAsset("3.png");
  EXPECT_FALSE(third.sprite);
  EXPECT_TRUE(third.refusesBundle);
}

TEST_F(BundleEntriesTest, EntriesThatAreNotPngPicturesAreSkipped) {
  const std::string bmpLike = "BM" + std::string(100, '\0');
  std::string png = PngBytes(8, 8);
  // The PNG signature is 8 bytes and the IHDR chunk 25, so 33 bytes keep a valid header. This
  // entry can only be caught after its header has been read, unlike the other two.
  std::string lying = png.substr(0, 33) + std::string(40, '\x01');  // a PNG header, then noise
  auto bundle = Open(ZipBytes({{"a.bmp", bmpLike}, {"b.png", lying}, {"c.txt", "hello"}}));
  for (const char* name : {"a.bmp", "b.png", "c.txt"}) {
    AssetBundle::Load load = bundle->LoadAsset(name);
    EXPECT_FALSE(load.sprite) << name;
    EXPECT_FALSE(load.error.empty()) << name;
  }
}

TEST_F(BundleEntriesTest, AnEntryLargerThanItsLimitIsNotUnpacked) {
  BundleLimits limits;
  limits.maxEntryBytes = 1000;
  auto bundle = Open(ZipBytes({{"huge.png", std::string(5000, '\0')}}), limits);
  AssetBundle::Load load = bundle->LoadAsset("huge.png");
  EXPECT_FALSE(load.sprite);
  EXPECT_NE(load.error.find("5000 bytes"), std::string::npos) << load.error;
}

TEST_F(BundleEntriesTest, EntriesUnpackingToZerosAreRefusedFromTheirFirstBytes) {
  auto bundle = Open(ZerosZip(3, 16u << 20));
  ASSERT_EQ(bundle->GetAllAssetNames().size(), 3u);
  for (const std::string& name : bundle->GetAllAssetNames()) {
    auto load = bundle->LoadAssetAsync(name);
    EXPECT_TRUE(load->IsDone()) << name;
    // The signature, the first chunk's length and type, and the width and height add up to 8 + 4 +
    // 4 + 8 = 24 bytes.
    EXPECT_LE(load->UnpackedBytes(), 24u) << name << ": only the header is unpacked, not the 16 MB";
    EXPECT_FALSE(load->Result().sprite);
    EXPECT_NE(load->Result().error.find("not a PNG picture"), std::string::npos) << load->Result().error;
  }
}

TEST_F(BundleEntriesTest, ALargePictureTakesManySlicesNoneOverItsShare) {
  const int side = 2048;
  auto bundle = Open(ZipBytes({{"big.png", PngOfKind(side, side, PNG_COLOR_TYPE_RGB_ALPHA, 8, false)}}));
  auto load = bundle->LoadAssetAsync("big.png");
  // Starting at 1 counts the last IsDone() call, the one that returns true and ends the loop.
  int slices = 1;
  while (!load->IsDone()) ++slices;
  ASSERT_TRUE(load->Result().sprite) << load->Result().error;
  // A row costs 2048 * 4 * 2 = 16,384 bytes, so the whole picture comes to 33,554,432. Divided by
  // the share of one slice, that gives the fewest slices possible if none exceeds it.
  const int rowBytes = side * 4 * 2;  // decoded, then uploaded
  EXPECT_GE(slices, side * rowBytes / static_cast<int>(AssetLoad::kSliceRowBytes));
}

// Pictures of an earlier bundle that nobody shows any more are given back one a slice of the
// next bundle's loading, not all on its first frame.
TEST_F(BundleEntriesTest, AnEarlierBundlesUnshownPicturesGoOneASlice) {
  for (int i = 0; i < 1000; ++i) AssetBundle::PruneStep();  // whatever cases before left
  // Weak pointers watch the pictures without keeping them alive.
  std::vector<std::weak_ptr<const Sprite>> earlier;
  std::shared_ptr<const Sprite> shown;  // still held, as a menu's image holds it
  {
    auto first = Open(ZipBytes({{"1.png", PngOfKind(8, 8, PNG_COLOR_TYPE_RGB, 8, false)},
                                {"2.png", PngOfKind(8, 8, PNG_COLOR_TYPE_RGB, 8, false)},
                                {"3.png", PngOfKind(8, 8, PNG_COLOR_TYPE_RGB, 8, false)}}));
    // This list and the first bundle both end with the block, after which the test itself holds
    // only the second picture, through shown.
    std::vector<std::shared_ptr<const Sprite>> held;  // as the menu holds what it loaded
    for (const char* name : {"1.png", "2.png", "3.png"}) held.push_back(first->LoadAsset(name).sprite);
    for (const auto& sprite : held) earlier.push_back(sprite);
    shown = held[1];
  }
  const auto alive = [&earlier] {
    return std::count_if(earlier.begin(), earlier.end(), [](const auto& w) { return !w.expired(); });
  };
  // The count goes from 3 to 2 on opening and to 1 after a single poll, by which time both unshown
  // pictures are gone.
  auto next = Open(ZipBytes({{"n.png", PngOfKind(300, 300, PNG_COLOR_TYPE_RGB, 8, false)}}));
  EXPECT_EQ(alive(), 2) << "the opening frees one";
  auto load = next->LoadAssetAsync("n.png");
  load->IsDone();
  EXPECT_EQ(alive(), 1) << "and each slice one more";
  while (!load->IsDone()) {
  }
  EXPECT_EQ(alive(), 1) << "the one still shown stays";
  EXPECT_TRUE(load->Result().sprite);
}

struct PngKind {
  const char* name;
  int colourType;
  int depth;
  bool interlaced;
  bool transparent;
};

class PngKindTest : public BundleEntriesTest, public ::testing::WithParamInterface<PngKind> {};

TEST_P(PngKindTest, DecodesAsTheSystemsPngReaderDoes) {
  const PngKind& kind = GetParam();
  // A width of 37 is no multiple of 8, so rows at low depths end inside a byte: at 1 bit a row is
  // 4 full bytes and 5 bits, at 4 bits it is 18 and a half bytes.
  const std::string png = PngOfKind(37, 21, kind.colourType, kind.depth, kind.interlaced, kind.transparent);
  Image expected;
  ASSERT_TRUE(LoadImage(png.data(), png.size(), expected));
  // The bundle is a temporary that the test lets go after this statement, while load keeps its
  // sprite for the comparison.
  AssetBundle::Load load = Open(ZipBytes({{"p.png", png}}))->LoadAsset("p.png");
  ASSERT_TRUE(load.sprite) << load.error;
  const Image& decoded = load.sprite->image;
  ASSERT_EQ(decoded.Width(), expected.Width());
  ASSERT_EQ(decoded.Height(), expected.Height());
  for (int y = 0; y < decoded.Height(); ++y)
    for (int x = 0; x < decoded.Width(); ++x) {
      const Color a = decoded.GetPixel(x, y), b = expected.GetPixel(x, y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
          << "pixel " << x << "," << y << ": " << a.r << " " << a.g << " " << a.b << " " << a.a << ", expected " << b.r << " "
          << b.g << " " << b.b << " " << b.a;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PngKindTest,
    ::testing::Values(PngKind{"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
                      PngKind{"Rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
                      PngKind{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
                      PngKind{"Rgb8WithAKeyColour", PNG_COLOR_TYPE_RGB, 8, false, true},
                      PngKind{"Grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
                      PngKind{"Grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
                      PngKind{"Grey16", PNG_COLOR_TYPE_GRAY, 16, false, false},
                      PngKind{"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                      PngKind{"Palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
                      PngKind{"InterlacedRgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
                      PngKind{"InterlacedPalette8", PNG_COLOR_TYPE_PALETTE, 8, true, false}),
    CaseName());

// SDL_image reads this kind wrongly (every pixel yellow), so it is checked against the pattern.
TEST_F(BundleEntriesTest, AGreyPictureWithAKeyColourIsGreyAndTransparentWhereTheKeyIs) {
  const std::string png = PngOfKind(20, 3, PNG_COLOR_TYPE_GRAY, 8, false, true);
  AssetBundle::Load load = Open(ZipBytes({{"p.png", png}}))->LoadAsset("p.png");
  ASSERT_TRUE(load.sprite) << load.error;
  for (int x = 0; x < 20; ++x) {
    // The values run from 13 at x = 0 to 146 at x = 19 without wrapping, so exactly one pixel
    // matches the key and must be transparent.
    const int grey = (x * 7 + 13) % 256;  // row 1 of the pattern, whose first sample is the key
    const Color c = load.sprite->image.GetPixel(x, 1);
    EXPECT_EQ(c.a, grey == 13 ? 0.0f : 1.0f) << x;
    EXPECT_EQ(c.r, grey / 255.0f) << x;
  }
}

TEST_F(BundleEntriesTest, DamagedPicturesAreRefusedWhereverTheDamageIs) {
  const std::string png = PngOfKind(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, false);
  std::string flipped = png;
  // XOR with a nonzero value is certain to change the byte, whatever it was. PNG chunks carry a
  // CRC, so a change inside one can be detected even where the data would still unpack.
  flipped[png.size() / 2] = static_cast<char>(flipped[png.size() / 2] ^ 0x55);
  auto bundle = Open(ZipBytes({{"cut.png", png.substr(0, png.size() / 2)},
                               {"flipped.png", flipped},
                               {"trailing.png", png + std::string(300000, 'x')}}));
  for (const char* name : {"cut.png", "flipped.png"}) {
    AssetBundle::Load load = bundle->LoadAsset(name);
    EXPECT_FALSE(load.sprite) << name;
    EXPECT_FALSE(load.error.empty()) << name;
  }
  EXPECT_TRUE(bundle->LoadAsset("trailing.png").sprite) << "bytes after the picture's end are read and left";
}

}  // namespace
}  // namespace hm::test
