#pragma once

#include <cstddef>

// Three first-in, first-out queues between the scripts of all windows and threads and the program that runs them.

/// Queues a signal, which is any number but 0.
int TVE_C_Utils_Core3DPostSignal(int signal);

/// Takes the oldest signal; it is 0 when there is none.
int TVE_C_Utils_Core3DGetSignal(int* signal);

/// Queues a number with a name of at most 127 characters.
int TVE_C_Utils_Core3DPostMessage(const char* name, float value);

/// Takes the oldest of those; 0 when there is none.
int TVE_C_Utils_Core3DGetMessage(char* name, float* value);

/// Queues a text that came from the network.
int tve_utils_network_messages_push(const char* text);

/// Takes the oldest text, or the one at an index, out of the queue. `text` gets exactly `max_length` characters: at
/// most that many of the text, then zeros, with no terminator when the text is that long or longer. `length` gets the
/// characters copied; 0 and a result of 0 when there is no such text.
int tve_utils_network_messages_pop(char* text, size_t max_length, size_t* length);
int tve_utils_network_messages_get_by_index(size_t index, char* text, size_t max_length, size_t* length);

/// Gets the number of queued texts.
int tve_utils_network_messages_get_num_(size_t* count);

/// Drops all queued texts.
int tve_utils_network_messages_clear();
