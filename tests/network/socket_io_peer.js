// A Socket.IO server of the npm package socket.io, for trying the game's socket client against a real one:
//
//   npm install socket.io                  (in a folder of its own, outside the checkout)
//   NODE_PATH=FOLDER/node_modules VELMORA_SOCKET_IO_PEER="node tests/network/socket_io_peer.js" \
//     build/dev/bin/test-network --gtest_filter='*SocketIOServer*'
//
// The test appends the API secret to the command. This prints "listening PORT", answers CGetConfig with a reply that
// tells what it heard, pushes one SHeartBeat, and ends when the game hangs up.
"use strict";
const http = require("http");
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

// A length-delimited field of a protobuf message; the texts here are short, so the length takes one byte.
function field(number, bytes) {
  return Buffer.concat([Buffer.from([(number << 3) | 2, bytes.length]), bytes]);
}

const server = http.createServer();
const io = new Server(server, { path: "/socket.io/", transports: ["websocket"] });

io.on("connection", (socket) => {
  const query = socket.handshake.query;
  socket.on("CGetConfig", (body, compressed, ack) => {
    // CGetConfig is the one text field `route`.
    const route = rc4(secret, body).subarray(2).toString();
    const heard = JSON.stringify({
      route,
      compressed,
      binary: Buffer.isBuffer(body),
      token: query["x-token"] !== "",
      type: query["x-type"],
      platform: query["x-platform"],
    });
    ack("0", "", rc4(secret, field(8, field(1, Buffer.from(heard)))), false);
  });
  socket.on("disconnect", () => process.exit(0));
  socket.emit("/push", "SHeartBeat", rc4(secret, Buffer.from([0x08, 42])));
});

server.listen(0, "127.0.0.1", () => console.log("listening " + server.address().port));
setTimeout(() => process.exit(1), 60000);
