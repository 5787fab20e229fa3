// The state record and the host's chunk operations, white-box on an initialised instance.

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/plugin/module/InitializedDrixTest.h"

namespace {

using drixhost::AutomationRequest;

// The identifier under which the module offers its only chunk.
constexpr AAX_CTypeID kChunkID = AAX_FourCC("DRX1");
// 4 + 4 + 4 bytes of editor fields and eleven 8-byte values.
constexpr size_t kRecordBytes = 100;

// DRIX with a record of its parameter-change calls.
class ProbedDrix : public DRIX {
public:
  ProbedDrix() : DRIX(iplug::InstanceInfo{}) {}
  // Records each index before forwarding to DRIX, so the instance behaves unchanged; tests clear
  // calls just before the step they inspect.
  void OnParamChange(int paramIdx) override
  {
    calls.push_back(paramIdx);
    DRIX::OnParamChange(paramIdx);
  }
  std::vector<int> calls;
};

// Builds a record byte for byte: width at offset 0, height at 4, scale at 8, the values as doubles
// from 12.
struct Record {
  int32_t width = 0;
  int32_t height = 0;
  float scale = 0.0f;
  double values[kNumParams] = {};

  std::vector<uint8_t> Bytes() const
  {
    std::vector<uint8_t> bytes(kRecordBytes);
    std::memcpy(bytes.data(), &width, 4);
    std::memcpy(bytes.data() + 4, &height, 4);
    std::memcpy(bytes.data() + 8, &scale, 4);
    std::memcpy(bytes.data() + 12, values, sizeof values);
    return bytes;
  }
};

// Values inside every range, none a default, the switches flipped from their defaults.
Record ChangedRecord()
{
  // Editor width 300, height 900 and scale 1.5, so a loaded record can be told apart from a fresh
  // instance's zeros.
  Record r{300, 900, 1.5f, {}};
  const double values[kNumParams] = {-6.5, 3.25, 12.0, 4.5, -3.5, 2.5, -7.0, 0.0, 0.0, 0.0, 1.0};
  std::memcpy(r.values, values, sizeof values);
  return r;
}

class StateTest : public drixtest::InitializedDrixTest<ProbedDrix> {
protected:
  StateTest() : InitializedDrixTest(48000.0f) {}
  // The fixture builds a ProbedDrix so the tests can read its calls list.
  ProbedDrix* NewInstance() override { return new ProbedDrix; }

  // Asks for the size first, allocates exactly that, then checks that GetChunk filled in both the
  // size and the identifier.
  std::vector<uint8_t> GetChunk()
  {
    uint32_t size = 0;
    EXPECT_EQ(effect->GetChunkSize(kChunkID, &size), AAX_SUCCESS);
    std::vector<uint8_t> data(size);
    AAX_SPlugInChunk chunk{0, 0, data.data()};
    EXPECT_EQ(effect->GetChunk(kChunkID, &chunk, size), AAX_SUCCESS);
    EXPECT_EQ(chunk.fSize, static_cast<int32_t>(size));
    EXPECT_EQ(chunk.fChunkID, kChunkID);
    return data;
  }

  // Passes the data's length both as the chunk's fSize and as the buffer capacity;
  // BuffersAreNeverReadOrWrittenPastTheirCapacity sets the two apart by hand.
  AAX_Result SetChunk(std::vector<uint8_t> data, AAX_CTypeID id = kChunkID)
  {
    AAX_SPlugInChunk chunk{static_cast<int32_t>(data.size()), id, data.data()};
    return effect->SetChunk(id, &chunk, static_cast<uint32_t>(data.size()));
  }

  // CompareActiveChunk writes nonzero for equal and zero for different.
  bool Compare(std::vector<uint8_t> data, AAX_CTypeID id = kChunkID)
  {
    AAX_SPlugInChunk chunk{static_cast<int32_t>(data.size()), id, data.data()};
    int32_t equal = -1;
    EXPECT_EQ(effect->CompareActiveChunk(&chunk, static_cast<uint32_t>(data.size()), &equal), AAX_SUCCESS);
    return equal != 0;
  }

  double Value(int paramIdx) const { return instance->GetParam(paramIdx)->Value(); }
};

// A fresh instance keeps no editor size, so the first 12 bytes are zero, followed by each
// parameter's default.
TEST_F(StateTest, FreshInstanceWritesZeroEditorFieldsThenTheDefaults)
{
  Record expected;
  const double defaults[kNumParams] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.15, 0.0, 0.0, 1.0, 1.0, 0.0};
  std::memcpy(expected.values, defaults, sizeof defaults);
  const std::vector<uint8_t> bytes = GetChunk();
  EXPECT_EQ(bytes, expected.Bytes());
  ASSERT_EQ(bytes.size(), kRecordBytes);
  const uint8_t pointFifteen[] = {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xC3, 0x3F};
  // Slot 5 starts at 12 + 5 × 8 = 52; its bytes are checked directly, apart from memcpy.
  EXPECT_EQ(std::memcmp(bytes.data() + 52, pointFifteen, 8), 0);
}

TEST_F(StateTest, SaveChangeEverythingLoadRestoresEveryValueAndResetsInOrder)
{
  const std::vector<uint8_t> saved = GetChunk();
  const Record changed = ChangedRecord();
  for (int i = 0; i < kNumParams; ++i) instance->GetParam(i)->Set(changed.values[i]);
  instance->GetParam(kMeter)->Set(0.25);
  // Calls, automation requests and the change count are taken after the edits, so what follows
  // counts the load alone.
  instance->calls.clear();
  automation.TakeRequests();
  int32_t changesBefore = 0;
  effect->GetNumberOfChanges(&changesBefore);

  ASSERT_EQ(SetChunk(saved), AAX_SUCCESS);
  EXPECT_EQ(GetChunk(), saved);
  const std::vector<int> inOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Every parameter is notified once, in index order, whether or not its value changed.
  EXPECT_EQ(instance->calls, inOrder);
  int32_t changesAfter = 0;
  effect->GetNumberOfChanges(&changesAfter);
  // A whole load counts as one change, not one per parameter.
  EXPECT_EQ(changesAfter, changesBefore + 1);

  // the host hears every host parameter's loaded value as a set request
  std::vector<std::string> ids;
  for (const auto& r : automation.TakeRequests()) {
    EXPECT_EQ(r.kind, AutomationRequest::Kind::SetValue);
    ids.push_back(r.parameterID);
  }
  // Ten IDs for eleven slots: "8" is absent, because one slot has no host parameter and sends
  // nothing.
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "9", "10", "11"}));
}

TEST_F(StateTest, ShortAndLongRecordsApplyAsFarAsTheyGo)
{
  const Record source = ChangedRecord();
  std::vector<size_t> lengths = {0, 4, 8, 12, 16};
  // 12 + 8k bytes: k = 1 gives 20, which holds value 0 whole and nothing of value 1.
  for (size_t k = 1; k <= 10; ++k) lengths.push_back(20 + 8 * k - 8);  // 20, 28, ... 92: ends inside value k
  // 99 ends one byte short of the last value, 100 is exact, and 120 carries 20 extra bytes.
  for (size_t n : {99, 100, 120}) lengths.push_back(n);

  for (const size_t length : lengths) {
    SCOPED_TRACE(length);
    for (int i = 0; i < kNumParams; ++i) instance->GetParam(i)->SetToDefault();
    // Unread slots must keep this 1.0 rather than fall back to the meter's default, which shows
    // they were left alone.
    instance->GetParam(kMeter)->Set(1.0);  // a marker: the meter's default is 0
    const double before[kNumParams] = {Value(0), Value(1), Value(2), Value(3), Value(4), Value(5),
                                       Value(6), Value(7), Value(8), Value(9), Value(10)};
    instance->calls.clear();

    std::vector<uint8_t> bytes = source.Bytes();
    bytes.resize(length, 0xAB);  // a long record's extra bytes are not read
    ASSERT_EQ(SetChunk(bytes), AAX_SUCCESS);
    // OnParamChange runs for every parameter whatever the length, zero included.
    EXPECT_EQ(instance->calls.size(), static_cast<size_t>(kNumParams));

    // Each editor field is taken only when all 4 of its bytes are present; otherwise it becomes 0.
    EXPECT_EQ(instance->GetKeptEditorWidth(), length >= 4 ? source.width : 0);
    EXPECT_EQ(instance->GetKeptEditorHeight(), length >= 8 ? source.height : 0);
    EXPECT_EQ(instance->GetKeptEditorScale(), length >= 12 ? source.scale : 0.0f);

    // For 99 bytes (99 - 12) / 8 = 10: values 0 to 9 load and value 10 becomes Constrain(0.0). For
    // 12 bytes the result is 0, so value 0 itself becomes Constrain(0.0). Under 12 no slot equals
    // whole, so every value keeps its earlier setting.
    const int whole = length < 12 ? -1 : static_cast<int>((length - 12) / 8);  // values read whole
    for (int i = 0; i < kNumParams; ++i) {
      SCOPED_TRACE(i);
      if (i < whole)
        EXPECT_EQ(Value(i), source.values[i]);
      else if (i == whole)
        EXPECT_EQ(Value(i), instance->GetParam(i)->Constrain(0.0));  // where the data ran out
      else
        EXPECT_EQ(Value(i), before[i]);
    }
  }
}

TEST_F(StateTest, LoadStateReportsWhereTheRecordEnded)
{
  const std::vector<uint8_t> bytes = ChangedRecord().Bytes();
  for (const auto& [length, expected] :
       std::vector<std::pair<int, int>>{{0, -1}, {11, -1}, {99, -1}, {100, 105}, {120, 105}}) {
    iplug::IByteChunk chunk;
    const uint8_t padding[5] = {};
    // Five leading bytes make the start offset nonzero, so the returned position is checked as an
    // absolute one.
    chunk.PutBytes(padding, 5);
    std::vector<uint8_t> data = bytes;
    data.resize(static_cast<size_t>(length), 0);
    if (length > 0) chunk.PutBytes(data.data(), length);
    EXPECT_EQ(instance->LoadState(chunk, 5), expected) << length;
  }
  iplug::IByteChunk empty;
  EXPECT_EQ(instance->LoadState(empty, -1), -1);
}

TEST_F(StateTest, LoadedValuesAreConstrained)
{
  struct Case {
    int paramIdx;
    double stored;
    double loaded;
  };
  // Out-of-range values are clamped, switches rounded (0.7 to 1, 0.4 to 0), a NaN replaced by the
  // default and then constrained, and minus infinity raised to 0.
  const Case cases[] = {
      {kMidFrequency, 0.0, 0.15},
      {kInput, 99.0, 24.0},
      {kEqualizerIn, 0.7, 1.0},
      {kCompressorIn, 0.4, 0.0},
      {kMeter, 5.0, 1.0},
      {kOutput, std::numeric_limits<double>::quiet_NaN(), 0.0},         // not a number: the default
      {kMidFrequency, std::numeric_limits<double>::quiet_NaN(), 0.15},  // the default, constrained
      {kCompression, -std::numeric_limits<double>::infinity(), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paramIdx);
    // Every other slot keeps ChangedRecord's in-range values, so only the case's own slot is under
    // test.
    Record r = ChangedRecord();
    r.values[c.paramIdx] = c.stored;
    ASSERT_EQ(SetChunk(r.Bytes()), AAX_SUCCESS);
    EXPECT_EQ(Value(c.paramIdx), c.loaded);
  }
}

TEST_F(StateTest, NotANumberScaleCountsAsZero)
{
  Record r = ChangedRecord();
  r.scale = std::numeric_limits<float>::quiet_NaN();
  // A NaN scale is kept as 0, while the width beside it still loads.
  ASSERT_EQ(SetChunk(r.Bytes()), AAX_SUCCESS);
  EXPECT_EQ(instance->GetKeptEditorScale(), 0.0f);
  EXPECT_EQ(instance->GetKeptEditorWidth(), r.width);
}

TEST_F(StateTest, CompareLooksAtTheParameterValuesOnly)
{
  const std::vector<uint8_t> current = GetChunk();
  EXPECT_TRUE(Compare(current));

  std::vector<uint8_t> editorOnly = current;
  // Bytes 0 and 9 fall in the width and scale fields, which the comparison skips.
  editorOnly[0] = 0x55;
  editorOnly[9] = 0x42;
  EXPECT_TRUE(Compare(editorOnly));

  // A chunk under another identifier is reported equal, even at 3 bytes.
  EXPECT_TRUE(Compare(std::vector<uint8_t>(3, 0xFF), AAX_FourCC("XXXX")));  // another identifier: equal

  Record changed;
  std::memcpy(&changed.values, current.data() + 12, sizeof changed.values);
  changed.values[kInput] = 0.0001;
  EXPECT_FALSE(Compare(changed.Bytes()));
  // 0.0001 differs and 0.000001 does not, so the comparison's tolerance lies between them; a NaN
  // never compares equal.
  changed.values[kInput] = 0.000001;  // below the comparison's resolution
  EXPECT_TRUE(Compare(changed.Bytes()));
  changed.values[kInput] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(Compare(changed.Bytes()));

  // Any record under 100 bytes is different, the empty one included.
  for (size_t length : {0, 12, 50, 99}) {
    std::vector<uint8_t> shortRecord = current;
    shortRecord.resize(length);
    EXPECT_FALSE(Compare(shortRecord)) << length;
  }

  // A change to the live instance after current was taken also makes current differ.
  instance->GetParam(kHighGain)->Set(1.0);
  EXPECT_FALSE(Compare(current));
}

TEST_F(StateTest, WrongIdentifierAndIndexAreRefusedAndChangeNothing)
{
  int32_t count = 0;
  EXPECT_EQ(effect->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  AAX_CTypeID id = 123;
  EXPECT_EQ(effect->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kChunkID);
  // Every index but 0 fails and sets the identifier out-parameter to 0.
  for (int32_t index : {1, -1, 2}) {
    id = 123;
    EXPECT_EQ(effect->GetChunkIDFromIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
  }
  const AAX_CTypeID other = AAX_FourCC("DRX2");
  // The preset 77 and the 0xCD fill show that a failure clears the size and leaves the buffer as
  // it was.
  uint32_t size = 77;
  EXPECT_EQ(effect->GetChunkSize(other, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  std::vector<uint8_t> data(kRecordBytes, 0xCD);
  AAX_SPlugInChunk chunk{0, 0, data.data()};
  EXPECT_EQ(effect->GetChunk(other, &chunk, kRecordBytes), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(data, std::vector<uint8_t>(kRecordBytes, 0xCD));

  const std::vector<uint8_t> before = GetChunk();
  instance->calls.clear();
  // A set under another identifier triggers no OnParamChange and leaves the stored chunk
  // unchanged.
  EXPECT_EQ(SetChunk(ChangedRecord().Bytes(), other), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_TRUE(instance->calls.empty());
  EXPECT_EQ(GetChunk(), before);
}

TEST_F(StateTest, BuffersAreNeverReadOrWrittenPastTheirCapacity)
{
  // a get-chunk buffer too small for the record: refused, nothing written, the needed size answered
  std::vector<uint8_t> small(kRecordBytes - 1, 0xCD);
  AAX_SPlugInChunk out{0, 0, small.data()};
  EXPECT_EQ(effect->GetChunk(kChunkID, &out, static_cast<uint32_t>(small.size())), AAX_ERROR_INCORRECT_CHUNK_SIZE);
  EXPECT_EQ(out.fSize, static_cast<int32_t>(kRecordBytes));
  EXPECT_EQ(small, std::vector<uint8_t>(kRecordBytes - 1, 0xCD));

  // a set-chunk record claiming more than its buffer holds: only the buffer is read (here: up to value 0)
  std::vector<uint8_t> bytes = ChangedRecord().Bytes();
  bytes.resize(20);
  // fSize claims 100 while the capacity is 20; the smaller bound applies, so the editor fields and
  // the first value load and the second becomes 0.
  AAX_SPlugInChunk in{static_cast<int32_t>(kRecordBytes), kChunkID, bytes.data()};
  EXPECT_EQ(effect->SetChunk(kChunkID, &in, static_cast<uint32_t>(bytes.size())), AAX_SUCCESS);
  EXPECT_EQ(Value(kInput), ChangedRecord().values[kInput]);
  EXPECT_EQ(Value(kOutput), 0.0);  // where the data ran out

  // the same for compare: the buffer holds too little to compare, so it is not equal
  AAX_SPlugInChunk compared{static_cast<int32_t>(kRecordBytes), kChunkID, bytes.data()};
  int32_t equal = -1;
  EXPECT_EQ(effect->CompareActiveChunk(&compared, static_cast<uint32_t>(bytes.size()), &equal), AAX_SUCCESS);
  // The call succeeds but reports different, since 20 bytes are too few to compare.
  EXPECT_EQ(equal, 0);

  // a negative size reads nothing, and null pointers are refused
  AAX_SPlugInChunk negative{-5, kChunkID, bytes.data()};
  // A negative fSize counts as zero bytes, and the call still succeeds.
  EXPECT_EQ(effect->SetChunk(kChunkID, &negative, 20), AAX_SUCCESS);
  EXPECT_EQ(effect->SetChunk(kChunkID, nullptr, 0), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(effect->GetChunk(kChunkID, nullptr, 0), AAX_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(effect->CompareActiveChunk(nullptr, 0, &equal), AAX_ERROR_NULL_ARGUMENT);
}

}  // namespace
