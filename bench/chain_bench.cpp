#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "answer.h"
#include "chain_feed.h"
#include "json.h"
#include "quantity.h"
#include "sampler.h"

// What one poll costs besides the network, for a busy block: 300 transactions with call data, 200
// token transfer logs. The reference is a plain parse of the block's answer text.

namespace {

using selkan::Json;

struct Answers {
  std::string block_number;
  std::string gas_price;
  std::string block;
  std::string logs;
};

// Deterministic hexadecimal noise standing in for hashes, addresses and call data.
class Noise {
 public:
  std::string hex(std::size_t digits) {
    static constexpr char alphabet[] = "0123456789abcdef";
    std::string out = "0x";
    for (std::size_t i = 0; i < digits; ++i) {
      state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
      out += alphabet[state_ >> 60];
    }
    return out;
  }

 private:
  std::uint64_t state_ = 42;
};

std::string answer(const Json& result) {
  Json out = Json::object();
  out["jsonrpc"] = "2.0";
  out["id"] = 1;
  out["result"] = result;
  return out.dump();
}

Answers busy_block() {
  Noise noise;
  const std::string block_hash = noise.hex(64);
  Json transactions = Json::array();
  std::vector<std::string> hashes;
  for (int i = 0; i < 300; ++i) {
    const std::string hash = noise.hex(64);
    hashes.push_back(hash);
    transactions.push_back({
        {"blockHash", block_hash},
        {"blockNumber", "0x1e8480"},
        {"from", i % 10 == 0 ? std::string(selkan::SYSTEM_SENDER) : noise.hex(40)},
        {"gas", "0x2dc6c0"},
        {"gasPrice", "0x3b9aca00"},
        {"maxFeePerGas", "0x77359400"},
        {"maxPriorityFeePerGas", "0x0"},
        {"hash", hash},
        {"input", "0xa9059cbb" + noise.hex(128).substr(2) + noise.hex(192).substr(2)},
        {"nonce", "0x1f"},
        {"to", i % 7 == 0 ? std::string(selkan::TOKEN_CONTRACT) : noise.hex(40)},
        {"transactionIndex", "0x" + std::to_string(i)},
        {"value", "0x0"},
        {"type", "0x2"},
        {"accessList", Json::array()},
        {"chainId", "0x1237"},
        {"v", "0x1"},
        {"r", noise.hex(64)},
        {"s", noise.hex(64)},
        {"yParity", "0x1"},
    });
  }
  const Json block = {
      {"baseFeePerGas", "0x989680"}, {"difficulty", "0x1"}, {"extraData", noise.hex(64)},
      {"gasLimit", "0x4000000000000"}, {"gasUsed", "0x5b8d80"}, {"hash", block_hash},
      {"l1BlockNumber", "0x12d687"}, {"logsBloom", noise.hex(512)}, {"miner", noise.hex(40)},
      {"mixHash", noise.hex(64)}, {"nonce", "0x0000000000000001"}, {"number", "0x1e8480"},
      {"parentHash", noise.hex(64)}, {"receiptsRoot", noise.hex(64)},
      {"sha3Uncles", noise.hex(64)}, {"size", "0x2b0c1"}, {"stateRoot", noise.hex(64)},
      {"timestamp", "0x65f0a1b2"}, {"totalDifficulty", "0x1"},
      {"transactions", std::move(transactions)}, {"transactionsRoot", noise.hex(64)},
      {"uncles", Json::array()},
  };
  Json logs = Json::array();
  for (int i = 0; i < 200; ++i) {
    logs.push_back({
        {"address", selkan::TOKEN_CONTRACT},
        {"topics", Json::array({selkan::TRANSFER_TOPIC, noise.hex(64), noise.hex(64)})},
        {"data", noise.hex(64)},
        {"blockNumber", "0x1e8480"},
        {"transactionHash", hashes[static_cast<std::size_t>(i) * 3 / 2]},
        {"transactionIndex", "0x" + std::to_string(i)},
        {"blockHash", block_hash},
        {"logIndex", "0x" + std::to_string(i)},
        {"removed", false},
    });
  }
  return {answer("0x1e8480"), answer("0x3b9aca00"), answer(block), answer(logs)};
}

const Answers& answers() {
  static const Answers made = busy_block();
  return made;
}

Json result_of(const std::string& text) { return std::get<Json>(selkan::decode_answer(text)); }

struct Decoded {
  Json block_number = result_of(answers().block_number);
  Json gas_price = result_of(answers().gas_price);
  Json block = result_of(answers().block);
  Json logs = result_of(answers().logs);
};

// What a poll does with its four decoded answers.
selkan::ChainFeed process(selkan::SamplerMemory& memory, const Json& block_number,
                          const Json& gas_price, Json block, const Json& logs) {
  // Every round sees a new block, so the throughput is sampled every time.
  const std::uint64_t number =
      memory.last_block == 0 ? selkan::hex_u64(block_number) : memory.last_block + 1;
  selkan::ChainFeed feed;
  feed.ok = true;
  feed.gwei = selkan::fmt_gwei(gas_price);
  selkan::open_range(memory, number);
  selkan::fill_feed(feed, memory, number, std::move(block), logs,
                    memory.last_seen_at + std::chrono::milliseconds(400));
  return feed;
}

void BM_ParseBlockText(benchmark::State& state) {
  const std::string& text = answers().block;
  for (auto _ : state) {
    Json parsed = Json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_DecodeBlockAnswer(benchmark::State& state) {
  const std::string& text = answers().block;
  for (auto _ : state) {
    auto decoded = selkan::decode_answer(text);
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The answers arrive decoded; each round gets its own copy of the block, made untimed.
void BM_PollProcessing(benchmark::State& state) {
  const Decoded decoded;
  selkan::SamplerMemory memory;
  std::size_t json_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Json block = decoded.block;
    state.ResumeTiming();
    const std::string json =
        process(memory, decoded.block_number, decoded.gas_price, std::move(block), decoded.logs)
            .to_json();
    json_bytes = json.size();
    benchmark::DoNotOptimize(json);
  }
  state.counters["chain_json_bytes"] = static_cast<double>(json_bytes);
}

// The whole of a poll's own work: decoding the four answer texts as well.
void BM_PollWithDecoding(benchmark::State& state) {
  selkan::SamplerMemory memory;
  for (auto _ : state) {
    const Decoded decoded;
    std::string json =
        process(memory, decoded.block_number, decoded.gas_price, decoded.block, decoded.logs)
            .to_json();
    benchmark::DoNotOptimize(json);
  }
}

void BM_ChainJsonWrite(benchmark::State& state) {
  const Decoded decoded;
  selkan::SamplerMemory memory;
  const selkan::ChainFeed feed =
      process(memory, decoded.block_number, decoded.gas_price, decoded.block, decoded.logs);
  for (auto _ : state) {
    std::string json = feed.to_json();
    benchmark::DoNotOptimize(json);
  }
  state.counters["chain_json_bytes"] = static_cast<double>(feed.to_json().size());
}

BENCHMARK(BM_ParseBlockText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeBlockAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollProcessing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollWithDecoding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainJsonWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
