/*
 * Turns protobuf messages into bodies for the wire and back. On the way out, Encode gives the
 * bytes that Seal gzips when they are large and then enciphers; on the way in, Open undoes the two
 * steps in reverse, and Parse builds the message by its name. The compressed flag of a Body must
 * travel with its bytes, since Open does not detect gzip by itself.
 */
#include "network/core/wire.h"

#define ZLIB_CONST
#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "framework/crypto/rc4.h"

namespace velmora::Wire {
namespace {

namespace protobuf = google::protobuf;

// Added to the window bits, it asks zlib for a gzip header and trailer.
constexpr int kGzipFraming = 16;
constexpr int kSmallestWindowBits = 9;

using StreamEnd = std::unique_ptr<z_stream, int (*)(z_streamp)>;

// Runs deflate or inflate over the whole input.
std::string Pump(z_stream& stream, int (*step)(z_streamp, int), int flush, std::string_view input) {
  stream.next_in = reinterpret_cast<const Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());

  std::string output;
  std::array<char, 16384> chunk;
  for (int status = Z_OK; status != Z_STREAM_END;) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = chunk.size();
    status = step(&stream, flush);
    // Input that is cut short leaves inflate unable to go on: it reports Z_BUF_ERROR, which throws
    // here instead of looping forever.
    if (status != Z_OK && status != Z_STREAM_END) throw std::runtime_error("the gzip stream is damaged");
    output.append(chunk.data(), chunk.size() - stream.avail_out);
    // Checked after each chunk, so the output passes the limit by one chunk at most.
    if (output.size() > kLargestUnpacked) throw std::runtime_error("the body is too large");
  }
  return output;
}

}  // namespace

// Compression comes first, as enciphered bytes hardly shrink. A body of 1024 bytes is left as it
// is, one of 1025 is gzipped.
Body Seal(std::string encoded, std::string_view secret, bool mayCompress) {
  const bool compress = mayCompress && encoded.size() > kLargestUncompressed;
  if (compress) encoded = Gzip(encoded);
  return {RC4::Encrypt(secret, encoded), compress};
}

std::string Open(const Body& body, std::string_view secret) {
  // Protobuf encodes a message with no fields set as no bytes at all, so an empty body is valid,
  // even when marked as compressed.
  if (body.bytes.empty()) return {};
  std::string plain = RC4::Decrypt(secret, body.bytes);
  return body.compressed ? Gunzip(plain) : plain;
}

std::string Gzip(std::string_view bytes) {
  // A window no larger than the input, with tables to match: for a body of a kilobyte or two, setting up the full
  // size costs several times what the compression does. Any reader takes the smaller window.
  int windowBits = kSmallestWindowBits;
  while (windowBits < MAX_WBITS && (size_t{1} << windowBits) < bytes.size()) ++windowBits;
  // For 1500 bytes the window stops at 11 bits, or 2048 bytes, and the level is 11 - 7 = 4. The
  // full window of 15 bits gives 8.
  const int memoryLevel = windowBits - (MAX_WBITS - 8);

  z_stream stream{};
  // The main thread waits for this, so speed counts for more than size.
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits + kGzipFraming, std::max(memoryLevel, 1),
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  // Made only after the init succeeded; it frees zlib's memory also when Pump throws.
  const StreamEnd end(&stream, deflateEnd);
  return Pump(stream, deflate, Z_FINISH, bytes);
}

std::string Gunzip(std::string_view bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, MAX_WBITS + kGzipFraming) != Z_OK) throw std::bad_alloc();
  const StreamEnd end(&stream, inflateEnd);
  return Pump(stream, inflate, Z_NO_FLUSH, bytes);
}

std::string Encode(const IMessage& message) {
  std::string encoded;
  {
    // The block matters: the destructor of the coded stream flushes it and trims the string to
    // what was written, which must happen before the return.
    protobuf::io::StringOutputStream sink(&encoded);
    protobuf::io::CodedOutputStream output(&sink);
    output.SetSerializationDeterministic(true);
    if (!message.SerializeToCodedStream(&output)) throw std::runtime_error("cannot encode " + NameOf(message));
  }
  return encoded;
}

std::shared_ptr<IMessage> Parse(const std::string& name, const std::string& encoded) {
  const auto* type = protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("velmora.proto." + name);
  if (!type) throw std::runtime_error("no message is named " + name);

  // The prototype stays the factory's own; New makes the instance that the pointer owns.
  std::shared_ptr<IMessage> message(protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
  if (!message->ParseFromString(encoded)) throw std::runtime_error("the bytes are not a " + name);
  return message;
}

const std::string& NameOf(const IMessage& message) { return message.GetDescriptor()->name(); }

std::string ReplyNameOf(std::string_view requestName) { return "S" + std::string(requestName.substr(1)); }

}  // namespace velmora::Wire
