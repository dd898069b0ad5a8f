// Plans where a converted loader's files load with the Interface 1's channel
// in front of the program: RAMTOP raised for the loads and given back, blocks
// loaded higher on a free place and moved after the last load.
#include "tape/loader_memory.h"
#include "tape/interface1_memory.h"

namespace {

struct Span {
    uint32_t start, end;  // end is one past the last byte
};

bool overlap(Span a, Span b) { return a.start < b.end && b.start < a.end; }

// The highest place of `length` bytes above `floor`, ending by `limit`, that
// meets none of `taken`; 0 when there is none.
uint32_t highest_free(uint32_t floor, uint32_t limit, uint32_t length, const std::vector<Span>& taken)
{
    std::vector<uint32_t> tops = {limit};  // a free place ends at the limit or under something taken
    for (Span s : taken)
        if (s.start <= limit)
            tops.push_back(s.start);
    uint32_t best = 0;
    for (uint32_t top : tops) {
        if (top < length || top - length <= floor || top - length <= best)
            continue;
        const Span place{top - length, top};
        bool free = true;
        for (Span s : taken)
            free = free && !overlap(place, s);
        if (free)
            best = place.start;
    }
    return best;
}

struct Planner {
    const MemoryLoader& in;
    MemoryPlan& plan;
    std::vector<uint32_t> ramtop;  // per event up to the last load: RAMTOP as the tape's loader has it there
    uint32_t basic_without_variables;
    uint32_t channel_top;          // the first byte above the channel's space while a load runs

    void warn(int line_number, const std::string& text) { plan.warnings.push_back({line_number, text}); }

    const MemoryEvent& event(int k) const { return in.events[size_t(k)]; }

    bool loads_code(int k) const { return event(k).kind == MEMORY_LOAD_CODE && event(k).known; }

    Span span(int k) const { return {event(k).value, event(k).value + event(k).length}; }

    // RAMTOP while event k runs under the plan.
    uint32_t ramtop_at(int k) const
    {
        return plan.raise && ramtop[size_t(k)] < plan.needed_ramtop ? plan.needed_ramtop : ramtop[size_t(k)];
    }

    // Where a CODE block's load falls that the channel or the stack may reach.
    std::string crowded_text(int k) const
    {
        const MemoryEvent& e = event(k);
        if (e.value < channel_top)
            return e.name + " loads at " + std::to_string(e.value) +
                   ", where the channel and map LOAD *\"m\" opens in front of the program stand while it loads "
                   "(up to " + std::to_string(channel_top - 1) + "): it may not load whole; not moved";
        return e.name + " loads at " + address_range_text(e.value, e.length) +
               ", where the machine stack under RAMTOP " + std::to_string(ramtop_at(k)) +
               " lies while it loads: it may not load whole; not moved";
    }

    // With no mend: RAMTOP left too low, and each block where the channel or stack may reach
    // (those not mended already said why).
    void leave_as_it_is(const std::string& why)
    {
        plan.raise = false;
        plan.raised.clear();
        plan.insert_clear = plan.give_back = false;
        for (int k : plan.moved)
            plan.blocks[size_t(k)] = BLOCK_IN_PLACE;
        plan.moved.clear();
        for (int k = plan.first_load; k <= plan.last_load; ++k)
            if (event(k).kind != MEMORY_CLEAR && ramtop[size_t(k)] < plan.needed_ramtop) {
                int at = event(k).line_number;
                std::string what = "RAMTOP " + std::to_string(ramtop[size_t(k)]);
                for (int j = k - 1; j >= 0; --j)
                    if (event(j).kind == MEMORY_CLEAR) {
                        at = event(j).line_number;
                        what = "CLEAR " + std::to_string(ramtop[size_t(k)]);
                        break;
                    }
                warn(at, what + " is too low: with the Interface 1's channel and map open while it loads, the "
                                "program needs RAMTOP at " + std::to_string(plan.needed_ramtop) + " or more; " + why);
                break;
            }
        for (int k = plan.first_load; k <= plan.last_load; ++k)
            if (loads_code(k) && plan.blocks[size_t(k)] == BLOCK_IN_PLACE && crowded(k)) {
                plan.blocks[size_t(k)] = BLOCK_NOT_MENDED;
                warn(event(k).line_number, crowded_text(k));
            }
    }

    // True when block k meets the channel's space or the machine stack while it loads: it is
    // not wholly below the system variables, above RAMTOP or in the spare memory between.
    bool crowded(int k) const
    {
        const Span s = span(k);
        const uint32_t top = ramtop_at(k);
        if (s.end <= SYSTEM_VARIABLES_START)
            return false;
        return s.start < channel_top || (s.start <= top && s.end + LOAD_STACK_ALLOWANCE > top + 1);
    }

    // CLEAR's own test: "M RAMTOP no good" unless STKEND + 50 < n, its variables deleted first.
    void check_clear_test(int k)
    {
        const MemoryEvent& e = event(k);
        if (e.known && e.value <= basic_without_variables + CLEAR_MARGIN)
            warn(e.line_number, "CLEAR " + std::to_string(e.value) + " may stop with \"M RAMTOP no good\": with "
                                "the Interface 1 the program and its work space reach about " +
                                std::to_string(basic_without_variables));
    }

    // Why block k cannot be moved, or empty; its load place in `load_at` when it can.
    std::string place_block(int k, uint32_t ramtop_at_moves, uint32_t& load_at)
    {
        const MemoryEvent& e = event(k);
        const Span final_place = span(k);
        if (event(plan.last_load).kind == MEMORY_LOAD_PROGRAM)
            return "the LOAD of a program at line " + std::to_string(event(plan.last_load).line_number) +
                   " ends the loads, and nothing after it runs to move the block";
        if (final_place.start < plan.basic_top + TEST_ROOM_MARGIN)
            return "its place meets the program and its work space, which reach about " +
                   std::to_string(plan.basic_top);
        if (final_place.start <= ramtop_at_moves && final_place.end + LOAD_STACK_ALLOWANCE > ramtop_at_moves + 1)
            return "its place meets the machine stack under RAMTOP " + std::to_string(ramtop_at_moves);
        for (int j = k + 1; j <= plan.last_load; ++j)
            if (loads_code(j) && plan.blocks[size_t(j)] != BLOCK_MOVED && overlap(span(j), final_place))
                return event(j).name + ", loaded after it at line " + std::to_string(event(j).line_number) +
                       ", lies over its place";
        if (!in.routine_line_free)
            return "no line number after the program's last is free for the move routine's REM line";
        // Above RAMTOP for this load and every later one, clear of every block's final place
        // and of the other moved blocks' load places.
        uint32_t floor = 0;
        std::vector<Span> taken;
        for (int j = plan.first_load; j <= plan.last_load; ++j) {
            if (j >= k && event(j).kind != MEMORY_CLEAR)
                floor = std::max(floor, ramtop_at(j));
            if (j != k && loads_code(j))
                taken.push_back(span(j));
            if (j != k && plan.blocks[size_t(j)] == BLOCK_MOVED)
                taken.push_back({plan.load_at[size_t(j)], plan.load_at[size_t(j)] + event(j).length});
        }
        load_at = highest_free(floor, UDG_START, e.length, taken);
        if (load_at == 0) {
            load_at = highest_free(floor, MEMORY_END, e.length, taken);
            if (load_at != 0)
                warn(e.line_number, e.name + " loads over the user-defined graphics (" +
                                        address_range_text(UDG_START, MEMORY_END - UDG_START) +
                                        "), which hold some of its bytes after the move, not the graphics");
        }
        if (load_at == 0)
            return "no place above RAMTOP " + std::to_string(floor) + " holds its " + std::to_string(e.length) +
                   " bytes clear of the other blocks";
        return "";
    }
};

}  // namespace

std::string address_range_text(uint32_t start, uint32_t length)
{
    return std::to_string(start) + "\u2013" + std::to_string(start + length - 1);
}

MemoryPlan plan_loader_memory(const MemoryLoader& in)
{
    MemoryPlan plan{};
    const int count = int(in.events.size());
    plan.blocks.assign(size_t(count), BLOCK_IN_PLACE);
    plan.load_at.assign(size_t(count), 0);
    plan.first_load = plan.last_load = -1;
    uint32_t arrays = 0;
    for (int k = 0; k < count && (plan.last_load < 0 || in.events[size_t(plan.last_load)].kind != MEMORY_LOAD_PROGRAM);
         ++k) {
        const MemoryEvent& e = in.events[size_t(k)];
        if (e.kind == MEMORY_CLEAR)
            continue;
        if (plan.first_load < 0)
            plan.first_load = k;
        plan.last_load = k;
        if (e.kind == MEMORY_LOAD_DATA)
            arrays += e.length + 3;  // an array's name and length come before its elements
    }
    // The variables' end marker, then the edit line, work space and calculator stack.
    const uint32_t basic_area = PROG_WITH_IF1 + in.file_length + 1 + BASIC_WORK_ALLOWANCE;
    plan.basic_top = basic_area + arrays;
    const uint32_t channel_top = plan.basic_top + LOAD_CHANNEL_SPACE + TEST_ROOM_MARGIN;
    plan.needed_ramtop = channel_top + LOAD_STACK_ALLOWANCE;
    Planner p{in, plan, {}, basic_area - in.variables_length, channel_top};
    const int last = plan.last_load;
    for (int k = last + 1; k < count; ++k)
        if (in.events[size_t(k)].kind == MEMORY_CLEAR)
            p.check_clear_test(k);
    if (last < 0)
        return plan;

    uint32_t current = RAMTOP_AFTER_NEW;
    for (int k = 0; k <= last; ++k) {
        const MemoryEvent& e = in.events[size_t(k)];
        p.ramtop.push_back(current);
        if (e.kind != MEMORY_CLEAR)
            continue;
        if (!e.known) {
            p.warn(e.line_number, "CLEAR sets RAMTOP by an expression, so whether the channel and map LOAD *\"m\" "
                                  "opens fit is not known: nothing is moved");
            return plan;
        }
        current = e.value;
    }
    const uint32_t c = p.ramtop[size_t(last)];
    bool too_low = false;
    for (int k = plan.first_load; k <= last; ++k)
        too_low = too_low || (in.events[size_t(k)].kind != MEMORY_CLEAR && p.ramtop[size_t(k)] < plan.needed_ramtop);
    const bool ends_with_program = in.events[size_t(last)].kind == MEMORY_LOAD_PROGRAM;
    if (too_low) {
        if (plan.needed_ramtop > 0xFFFF) {
            p.leave_as_it_is("the program does not leave that room below 65536");
            return plan;
        }
        if (!ends_with_program && c <= p.basic_without_variables + CLEAR_MARGIN) {
            p.leave_as_it_is("raised for the loads, it could not be given back after them: CLEAR " +
                             std::to_string(c) + " would stop with \"M RAMTOP no good\", as the program and its "
                             "work space reach about " + std::to_string(p.basic_without_variables));
            return plan;
        }
        plan.raise = true;
        bool clear_before_first = false;
        for (int k = 0; k < last; ++k)
            if (in.events[size_t(k)].kind == MEMORY_CLEAR) {
                clear_before_first = clear_before_first || k < plan.first_load;
                if (in.events[size_t(k)].value < plan.needed_ramtop)
                    plan.raised.push_back(k);
            }
        plan.insert_clear = !clear_before_first && RAMTOP_AFTER_NEW < plan.needed_ramtop;
        plan.give_back = !ends_with_program;
        plan.given_back = c;
        const int first_line = in.events[size_t(plan.first_load)].line_number;
        if (ends_with_program)
            p.warn(in.events[size_t(last)].line_number,
                   "the program this LOAD starts finds RAMTOP at " + std::to_string(plan.needed_ramtop) + ", not " +
                       std::to_string(c) + ", as nothing runs after it to give RAMTOP back");
        if (plan.needed_ramtop > RAMTOP_AFTER_NEW && in.sets_udgs)
            p.warn(first_line, "RAMTOP " + std::to_string(plan.needed_ramtop) +
                                   " for the loads puts the machine stack among the user-defined graphics (from " +
                                   std::to_string(UDG_START) + "), which the loader sets");
    }

    const uint32_t ramtop_at_moves = plan.give_back ? c : p.ramtop_at(last);
    for (int k = plan.first_load; k <= last; ++k) {
        const MemoryEvent& e = in.events[size_t(k)];
        if (e.kind != MEMORY_LOAD_CODE)
            continue;
        if (!e.known) {
            p.warn(e.line_number, e.name + " loads at an address the program works out, so whether the channel "
                                           "and map LOAD *\"m\" opens reach it is not known; not moved");
            continue;
        }
        const Span s = p.span(k);
        if (s.end > SYSTEM_VARIABLES_START && s.start < PROG_WITH_IF1) {
            plan.blocks[size_t(k)] = BLOCK_NOT_MENDED;
            p.warn(e.line_number, e.name + " loads at " + address_range_text(e.value, e.length) +
                                      ", into the system variables, which the Interface 1's own take up to " +
                                      std::to_string(PROG_WITH_IF1 - 1) + ": it cannot be mended");
            continue;
        }
        if (!p.crowded(k))
            continue;
        uint32_t load_at = 0;
        const std::string why = p.place_block(k, ramtop_at_moves, load_at);
        if (!why.empty()) {
            plan.blocks[size_t(k)] = BLOCK_NOT_MENDED;
            p.warn(e.line_number, p.crowded_text(k) + ": " + why);
            continue;
        }
        plan.blocks[size_t(k)] = BLOCK_MOVED;
        plan.load_at[size_t(k)] = load_at;
        plan.moved.push_back(k);
    }
    // A loader mended in part would still not load: all or nothing.
    for (int k = plan.first_load; k <= last; ++k)
        if (plan.blocks[size_t(k)] == BLOCK_NOT_MENDED) {
            p.leave_as_it_is("not raised, as the loader cannot be mended whole");
            break;
        }
    return plan;
}
