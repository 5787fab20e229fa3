/*
 * Records one algorithm setup. Each Add method builds a field record of its kind and passes it to
 * AddField, which checks the index the same way for every kind. Property maps made by
 * NewPropertyMap stay owned here. AddProcessProc takes one of them into the setup along with the
 * single render callback.
 */
#include "host/protocol/HostComponentDescriptor.h"

namespace drixhost {

namespace {

// Only index and kind are set; the other members keep their defaults until the caller fills them.
FieldRecord MakeField(AAX_CFieldIndex index, FieldRecord::Kind kind)
{
  FieldRecord field;
  field.index = index;
  field.kind = kind;
  return field;
}

}  // namespace

AAX_Result HostComponentDescriptor::AddField(FieldRecord field)
{
  // Indices run from 0 to AAX_kMaxContextFields - 1. A field at an index already used is refused
  // with the same code, so a later field never replaces an earlier one.
  if (field.index < 0 || field.index >= AAX_kMaxContextFields) return AAX_ERROR_INVALID_FIELD_INDEX;
  for (const auto& existing : mRecord.fields) {
    if (existing.index == field.index) return AAX_ERROR_INVALID_FIELD_INDEX;
  }
  mRecord.fields.push_back(std::move(field));
  return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
  return AddField(MakeField(field, FieldRecord::Kind::AudioIn));
}

AAX_Result HostComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
  return AddField(MakeField(field, FieldRecord::Kind::AudioOut));
}

AAX_Result HostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
  return AddField(MakeField(field, FieldRecord::Kind::BufferLength));
}

AAX_Result HostComponentDescriptor::AddBypassFlag(AAX_CFieldIndex field)
{
  return AddField(MakeField(field, FieldRecord::Kind::Bypass));
}

AAX_Result HostComponentDescriptor::AddDataField(AAX_CFieldIndex field, uint32_t sizeBytes)
{
  // Sizes 1 through 65536 bytes pass. A size of 0 or 65537 returns AAX_ERROR_INVALID_ARGUMENT
  // before the index is even checked.
  if (sizeBytes < 1 || sizeBytes > kMaxFieldBytes) return AAX_ERROR_INVALID_ARGUMENT;
  FieldRecord record = MakeField(field, FieldRecord::Kind::Data);
  record.sizeBytes = sizeBytes;
  return AddField(std::move(record));
}

AAX_Result HostComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, int32_t nodeKind, const char* name,
                                                uint32_t channelMask)
{
  if (!name) return AAX_ERROR_NULL_ARGUMENT;
  // The node kind must lie between AAX_eNodeKind_LocalInput and AAX_eNodeKind_Global inclusive; an
  // empty name is accepted.
  if (nodeKind < AAX_eNodeKind_LocalInput || nodeKind > AAX_eNodeKind_Global) return AAX_ERROR_INVALID_ARGUMENT;
  FieldRecord record = MakeField(field, FieldRecord::Kind::Node);
  record.nodeKind = nodeKind;
  record.name = name;
  record.channelMask = channelMask;
  return AddField(std::move(record));
}

AAX_Result HostComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, uint32_t sizeBytes)
{
  if (sizeBytes < 1 || sizeBytes > kMaxFieldBytes) return AAX_ERROR_INVALID_ARGUMENT;
  FieldRecord record = MakeField(field, FieldRecord::Kind::PrivateData);
  record.sizeBytes = sizeBytes;
  return AddField(std::move(record));
}

AAX_IHostPropertyMap* HostComponentDescriptor::NewPropertyMap()
{
  mPropertyMaps.push_back(std::make_unique<HostPropertyMap>());
  return mPropertyMaps.back().get();
}

AAX_Result HostComponentDescriptor::AddProcessProc(AAX_CProcessProc proc, AAX_IHostPropertyMap* properties)
{
  if (!proc) return AAX_ERROR_NULL_ARGUMENT;
  // A setup takes one render callback; a second call is refused and the first callback stays.
  if (mRecord.process) return AAX_ERROR_INVALID_ARGUMENT;
  const HostPropertyMap* map = nullptr;
  if (properties) {
    for (const auto& own : mPropertyMaps) {
      // The map must be one this component made; a map from another component leaves map null and
      // is refused.
      if (own.get() == properties) map = own.get();
    }
    if (!map) return AAX_ERROR_INVALID_ARGUMENT;  // not a map of this component
  }
  mRecord.process = proc;
  // The setup takes the map's properties as they stand now; with no map, the setup's properties
  // are left as they were.
  if (map) mRecord.properties = map->Properties();
  return AAX_SUCCESS;
}

}  // namespace drixhost
