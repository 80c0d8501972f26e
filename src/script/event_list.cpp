#include "script/event_list.h"

#include <cstdlib>

void* (*scriptAllocate)(size_t size) = std::malloc;
void (*scriptRelease)(void* block) = std::free;

void AppendEvent(ScriptContext& context, Event* event) {
    if (!context.head) {
        context.head = event;
        context.tail = event;
        return;
    }
    // Start from the remembered tail when there is one; walk on in case events were linked
    // behind it by hand.
    Event* tail = context.tail ? context.tail : context.head;
    while (tail->next) tail = tail->next;
    tail->next = event;
    context.tail = event;
}

void ClearEvents(ScriptContext& context) {
    Event* event = context.head;
    while (event) {
        Event* next = event->next;
        if ((event->kind == Description || event->kind == Caption) && event->text) {
            scriptRelease(event->text);
            event->text = nullptr;
        }
        scriptRelease(event);
        event = next;
    }
    context.head = nullptr;
    context.cursor = nullptr;
    context.tail = nullptr;
}
