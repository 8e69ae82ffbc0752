// Kit encoding and decoding throughput, each beside memcpy of the same bytes
// in the same run; and requests through the bridge against the stand-in
// platform library, beside a copy of their raw frames.
#include "bench/BenchClock.h"

#include "Upgrader/kit/core/KSFields.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"
#include "standins/kscogame/StandinControl.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCount = 1000;

// A record of 1000 fixed values, encoded as one array field.
class Numbers final : public kit::Record<Numbers, 0x626E> {
public:
    uint32_t m_values[kCount] = {};
    static auto Fields() { return kit::fields(kit::array(&Numbers::m_values)); }
};

class Names final : public kit::Record<Names, 0x6273> {
public:
    char m_names[kCount][16] = {};
    // A custom field: each of the 1000 names is written as a string and read back into its 16-byte
    // slot, bounded by the slot's size.
    static auto Fields() {
        return kit::fields(kit::custom(
            [](const Names& o, CKSSerializableEncoder& e, CKSSimpleStream&) {
                for (const auto& name : o.m_names)
                    e.WriteString(name);
            },
            [](Names& o, CKSSerializableDecoder& d, CKSSimpleStream&) {
                for (auto& name : o.m_names)
                    d.ReadStringInto(name, sizeof name);
            }));
    }
};

class Member final : public kit::Record<Member, 0x6D62> {
public:
    uint32_t m_nId = 0;
    uint32_t m_nLevel = 0;
    char m_szName[16] = {};
    // Three fields per member: two u32 values and the name.
    static auto Fields() {
        return kit::fields(kit::u32(&Member::m_nId), kit::u32(&Member::m_nLevel),
                           kit::str(&Member::m_szName));
    }
};

class Members final : public kit::Record<Members, 0x626C> {
public:
    std::vector<Member> m_list;
    // A list of nested Member records, as many as the vector holds.
    static auto Fields() { return kit::fields(kit::list(&Members::m_list)); }
};

// Encodes `object` into a fresh stream and decodes the frame back into
// `target`, each timed beside memcpy of the frame's bytes.
void Measure(const char* name, const CKSSerializable& object, CKSSerializable& target) {
    // The object is encoded once here to get the frame that sets the baseline size and feeds the
    // decode loop.
    CKSSimpleStream sample;
    object.Serialize(sample);
    const uint8_t* frame = sample.FinishFrame();
    uint32_t size = sample.GetFrameSize();
    double baseline = bench::MemcpySeconds(size);

    double encode = bench::SecondsPerCall([&] {
        // A fresh stream on each call, so stream setup and frame finishing count toward the encode
        // time.
        CKSSimpleStream s;
        object.Serialize(s);
        bench::Touch(s.FinishFrame());
    });
    double decode = bench::SecondsPerCall([&] {
        CKSSimpleStream s;
        // Every decode reads the same sample frame into the one reused target, and Touch keeps the
        // result live.
        s.Attach(frame, size, 1);
        target.Deserialize(s);
        bench::Touch(&target);
    });
    bench::Report((std::string("encode ") + name).c_str(), size, encode, baseline);
    bench::Report((std::string("decode ") + name).c_str(), size, decode, baseline);
}

// The locale request through the bridge and the stand-in, beside copying
// its request and reply frames.
void MeasureBridge() {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    // Without an instance the bridge figure is skipped.
    if (caller == nullptr) {
        std::printf("bridge: no instance\n");
        return;
    }
    KSStandin_Reset();
    CKSSetLocaleFunc request(1024, 900);
    if (caller->Call(&request) != 1) {
        std::printf("bridge: the stand-in refused the request\n");
        return;
    }
    KSStandinCall sent{};
    KSStandin_GetCall(0, &sent);
    const uint32_t replyFrame = 12 + 8 + 4; // the result alone
    // The baseline copies the request frame and the 24-byte reply, 12 + 8 + 4, once per call.
    const size_t bytes = sent.frameLength + replyFrame;

    uint32_t calls = 0;
    double bridge = bench::SecondsPerCall([&] {
        CKSSetLocaleFunc r(1024, 900);
        caller->Call(&r);
        if (++calls % 4096 == 0)
            KSStandin_Reset(); // the stand-in keeps every call
    });
    double copy = bench::MemcpySeconds(bytes);
    KSStandin_Reset();
    // calls/s is one over the seconds per call, and the ratio is bridge time over copy time.
    std::printf("%-44s %8zu bytes %10.0f calls/s  frame copy %10.0f /s   ratio %7.1f\n",
                "locale request through the bridge", bytes, 1 / bridge, 1 / copy, bridge / copy);
}

} // namespace

int main() {
    std::printf("kit encoding and decoding (ratio: time of the operation / time of memcpy of its frame)\n");

    // Static storage keeps these large records off the stack: 4000 bytes of values and 16000 bytes
    // of names in each.
    static Numbers numbers, numbersBack;
    // The products wrap modulo 2^32, spreading the values over the whole range.
    for (uint32_t i = 0; i < kCount; ++i)
        numbers.m_values[i] = i * 2654435761u;
    Measure("record of 1000 u32 fields", numbers, numbersBack);

    static Names names, namesBack;
    // "player%04u" fills 10 characters, leaving room for the terminator in 16.
    for (uint32_t i = 0; i < kCount; ++i)
        std::snprintf(names.m_names[i], sizeof names.m_names[i], "player%04u", i);
    Measure("record of 1000 short strings", names, namesBack);

    Members members, membersBack;
    // Each Member is built and then copied into the list, 1000 entries in all.
    for (uint32_t i = 0; i < kCount; ++i) {
        Member m;
        m.m_nId = i;
        m.m_nLevel = i % 99;
        std::snprintf(m.m_szName, sizeof m.m_szName, "member%04u", i);
        members.m_list.push_back(m);
    }
    Measure("list of 1000 nested records", members, membersBack);

    MeasureBridge();
    return 0;
}
