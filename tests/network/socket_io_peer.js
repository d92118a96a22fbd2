// A Socket.IO server of the npm package socket.io, for trying the game's socket client against a real one:
//
//   npm install socket.io                  (in a folder of its own, outside the checkout)
//   NODE_PATH=FOLDER/node_modules VELMORA_SOCKET_IO_PEER="node tests/network/socket_io_peer.js" \
//     build/dev/bin/test-network --gtest_filter='*SocketIOServer*'
//
// The test appends the API secret to the command. This prints "listening PORT", answers CGetConfig with a reply that
// tells what it heard (compressed if the question was), pushes one SHeartBeat, and ends when the game hangs up.
"use strict";
const http = require("http");
const zlib = require("zlib");
const { Server } = require("socket.io");

const secret = Buffer.from(process.argv[2] || "", "utf8");

function rc4(key, data) {
  const state = [...Array(256).keys()];
  for (let i = 0, j = 0; i < 256; ++i) {
    j = (j + state[i] + key[i % key.length]) & 255;
    [state[i], state[j]] = [state[j], state[i]];
  }
  const out = Buffer.alloc(data.length);
  for (let n = 0, i = 0, j = 0; n < data.length; ++n) {
    i = (i + 1) & 255;
    j = (j + state[i]) & 255;
    [state[i], state[j]] = [state[j], state[i]];
    out[n] = data[n] ^ state[(state[i] + state[j]) & 255];
  }
  return out;
}

function varint(value) {
  const bytes = [];
  for (; value >= 128; value >>>= 7) bytes.push((value & 127) | 128);
  bytes.push(value);
  return Buffer.from(bytes);
}

// A length-delimited field of a protobuf message.
function field(number, bytes) {
  return Buffer.concat([varint((number << 3) | 2), varint(bytes.length), bytes]);
}

// The bytes of the message's one length-delimited field.
function onlyField(message) {
  let length = 0;
  let at = 1;
  for (let shift = 0; ; shift += 7) {
    const byte = message[at++];
    length |= (byte & 127) << shift;
    if (byte < 128) break;
  }
  return message.subarray(at, at + length);
}

const server = http.createServer();
const io = new Server(server, { path: "/socket.io/", transports: ["websocket"] });

io.on("connection", (socket) => {
  const query = socket.handshake.query;
  socket.on("CGetConfig", (body, compressed, ack) => {
    const plain = rc4(secret, body);
    // CGetConfig is the one text field `route`. A long one is told by its length.
    const route = onlyField(compressed ? zlib.gunzipSync(plain) : plain).toString();
    const heard = JSON.stringify({
      route: route.length > 100 ? route.length : route,
      compressed,
      binary: Buffer.isBuffer(body),
      token: query["x-token"] !== "",
      type: query["x-type"],
      platform: query["x-platform"],
    });
    const reply = field(8, field(1, Buffer.from(heard)));
    // A compressed question gets a compressed answer.
    ack("0", "", rc4(secret, compressed ? zlib.gzipSync(reply) : reply), compressed);
  });
  socket.on("disconnect", () => process.exit(0));
  socket.emit("/push", "SHeartBeat", rc4(secret, Buffer.from([0x08, 42])));
});

server.listen(0, "127.0.0.1", () => console.log("listening " + server.address().port));
setTimeout(() => process.exit(1), 60000);
