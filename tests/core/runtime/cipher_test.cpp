#include "core/runtime/cipher.h"

#include <gmock/gmock.h>

#include <numeric>

#include "core/runtime/digest.h"
#include "core/runtime/encoding.h"
#include "core/runtime/keys.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc::utils {
namespace {

// From FIPS 180-4 and RFC 1321, and the usual check values of the checksums.
TEST(Digests, AgreeWithPublishedVectors) {
  const ByteView abc = as_bytes("abc");
  EXPECT_EQ(to_hex(md5_from_buffer(abc)), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(to_hex(md5_from_buffer({})), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(to_hex(sha1_from_buffer(abc)), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(to_hex(sha256_from_buffer(abc)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(to_hex(sha512_v3_from_buffer(abc)),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  EXPECT_EQ(crc32_from_buffer(as_bytes("123456789")), 0xCBF43926);
  EXPECT_EQ(checksum_v1(abc), 294u);
  EXPECT_EQ(checksum_v2(as_bytes("abcdef")), 0x2057u);
}

TEST(Base64, AgreesWithRfc4648AndRefusesWhatIsNotBase64) {
  for (const auto& [plain, encoded] :
       {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xFE", "+//+"}}) {
    EXPECT_EQ(base64_encode_buffer(as_bytes(plain)), encoded);
    EXPECT_EQ(base64_decode_buffer(encoded), to_bytes(as_bytes(plain)));
  }
  for (const char* bad : {"Zg=", "Z!==", "Z===", "Zg==Zg=="}) EXPECT_FALSE(base64_decode_buffer(bad)) << bad;
}

// CBC-AES256 of NIST SP 800-38A, F.2.5 and F.2.6.
TEST(Aes, AgreesWithThePublishedCbcVectors) {
  const Bytes key = *from_hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = *from_hex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = *from_hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const Bytes cipher = *from_hex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
  EXPECT_EQ(aes256_cbc(key, iv, plain, true), cipher);
  EXPECT_EQ(aes256_cbc(key, iv, cipher, false), plain);

  EXPECT_FALSE(aes256_cbc(ByteView(key).first(16), iv, plain, true));
  EXPECT_FALSE(aes256_cbc(key, ByteView(iv).first(8), plain, true));
  EXPECT_FALSE(aes256_cbc(key, iv, ByteView(plain).first(15), true));
}

// The key is the published SHA-256 of "abc". The cipher text is that of `openssl enc -aes-256-cbc -nopad`.
TEST(Aes, AgreesWithOpenSslAndPadsWithZeros) {
  const std::optional<Bytes> cipher = aes256_encrypt_cbc("abc", "short iv", "more than sixteen bytes");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(to_hex(*cipher), "f501635d498c8b528e847e5a40ee8ba0cfcb3ff4f163d64871e6de89ee5593b6");
  Bytes padded = to_bytes(as_bytes("more than sixteen bytes"));
  padded.resize(32);
  EXPECT_EQ(aes256_decrypt_cbc("abc", "short iv", *cipher), padded);
  EXPECT_EQ(aes256_encrypt_cbc("k", "", "exactly 16 bytes")->size(), 16u);
  EXPECT_FALSE(aes256_decrypt_cbc("abc", "short iv", ByteView(*cipher).first(17)));
}

// When this fails, existing containers and asset archives can no longer be read.
TEST(KeyCipher, TheTableNeverChanges) {
  Bytes table(256);
  std::iota(table.begin(), table.end(), 0);
  cypher_buffer_xor_rot(table, Bytes{0});
  EXPECT_EQ(to_hex(md5_from_buffer(table)), "bb68b26e3c253f29a73d5d1038c5e6bb");
}

TEST(KeyCipher, MasksTheKeyIndexAndIsUndone) {
  const Bytes key{1, 2, 3, 4, 5, 6};
  Bytes bytes(8);
  cypher_buffer_xor_rot(bytes, key);
  Bytes expected{1, 2, 1, 2, 5, 6, 5, 6};
  for (std::uint8_t& byte : expected) byte = substitute_byte(byte);
  EXPECT_EQ(bytes, expected);

  Bytes all(256);
  std::iota(all.begin(), all.end(), 0);
  bytes = all;
  cypher_buffer_xor_rot(bytes, key);
  decypher_buffer_xor_rot(bytes, key);
  EXPECT_EQ(bytes, all);
}

TEST(Keys, TheBuildLeavesEveryKeyBesideThePrograms) {
  for (const Key key : {Key::kContainer, Key::kBinaryScene1, Key::kBinaryScene2, Key::kAssetsArchive, Key::kScoreValues,
                        Key::kScoreEnvelope}) {
    EXPECT_TRUE(read_key(key, test::build_path("bin/keys.conf"))) << static_cast<int>(key);
  }
}

TEST(Keys, AMissingOrMalformedKeyGivesOneClearLine) {
  const test::TempDir dir;
  EXPECT_EQ(read_key(Key::kScoreValues, dir.write("k", "# score_values = 00\r\n score_values=0aFF0001 # note\r\n")),
            (Bytes{10, 255, 0, 1}));

  for (const auto& [path, reason] : {std::pair{dir.path("none"), "cannot be opened"},
                                     {dir.write("a", "container = 00"), "no such key"},
                                     {dir.write("b", "score_values = 0011223g"), "hexadecimal"},
                                     {dir.write("c", "score_values = 001122"), "3 bytes instead of 4"}}) {
    const test::LogCapture log;
    EXPECT_FALSE(read_key(Key::kScoreValues, path));
    EXPECT_EQ(log.count(""), 1);
    EXPECT_THAT(log.text(), testing::ContainsRegex("error.*score_values.*" + path + ".*" + reason));
  }
}

}  // namespace
}  // namespace tvc::utils
