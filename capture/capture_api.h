#pragma once

/* The entry points of the screen word-capture library, callable from C and C++.
 *
 * A window is an X11 window id. BOOL results are 1 (true) or 0 (false).
 *
 * Once SetMouseHook has been given a window, the library tells that window about captures with
 * two registered messages (capture_messages.h): a registered message is the X11 atom of its name,
 * sent to the window as a 32-bit client message whose first two data items are wParam and lParam.
 * - the mouse-hook message: mouse capture is on and the pointer came to rest for the mouse delay;
 *   wParam and lParam hold the pointer's screen x and y.
 * - the highlight message: the user has highlighted text (the PRIMARY selection got a new owner,
 *   sent once no mouse button is held down any more); the top four bits of wParam hold 2, lParam
 *   holds the pointer's screen position as x + 65536 * y.
 *
 * The library only listens: it never takes the selection, never grabs the pointer and never
 * moves it. */

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long CaptureWindow; /* an X11 window id */
typedef int32_t CaptureBool;

#define CAPTURE_EXPORT __attribute__((visibility("default")))

/* The deepest visible window at the screen point; 0 when there is none. */
CAPTURE_EXPORT CaptureWindow GetRealWindow(int32_t x, int32_t y);

/* While word capture is on: the highlighted text as NUL-terminated UTF-8, cut to whole characters
 * to fit the buffer; *length receives its length in bytes and the result is 1. Otherwise the
 * buffer holds an empty text, *length is 0 and the result is 0. X11 gives no access to the text
 * another program draws, so the highlighted text is the word the library can offer. */
CAPTURE_EXPORT CaptureBool GetWord(CaptureWindow window, int32_t x, int32_t y, char* buffer,
                                   int32_t bufferSize, int32_t* length);

/* No rectangle capture on X11: always 0. */
CAPTURE_EXPORT CaptureBool GetRectWord(void);

/* The width of the capture area around the pointer, kept for GetRectWord; returns the old one. */
CAPTURE_EXPORT int32_t SetCapWndWidth(int32_t width);

/* Word capture on (1) or off (0); returns the previous state. */
CAPTURE_EXPORT CaptureBool GetWordEnableCap(CaptureBool enable);
CAPTURE_EXPORT CaptureBool GetWordIsCapEnable(void);

/* Starts listening to the display of $DISPLAY and sends the messages to `window` (a second call
 * only changes the window). 1 on success, 0 when the display or its input extensions are
 * missing. */
CAPTURE_EXPORT CaptureBool SetMouseHook(CaptureWindow window);
/* Stops listening; 1 when a hook was removed. */
CAPTURE_EXPORT CaptureBool RemoveMouseHook(void);

/* Mouse capture (the mouse-hook message) on (1) or off (0); returns the previous state. */
CAPTURE_EXPORT CaptureBool MouseEnableCap(CaptureBool enable);
/* How long the pointer must rest before the mouse-hook message, in milliseconds (negative values
 * count as 0); returns the previous delay. */
CAPTURE_EXPORT int32_t MouseSetDelay(int32_t milliseconds);

/* The highlighted text (the display's PRIMARY selection, which always belongs to the window in
 * which the user highlighted last) as a NUL-terminated UTF-16 string in *text: 1 when text was
 * delivered. The caller owns the string and frees it with FreeHighlightText. *text is left alone
 * when the result is 0. */
CAPTURE_EXPORT CaptureBool GetHighlightText(CaptureWindow window, char16_t** text);
CAPTURE_EXPORT void FreeHighlightText(char16_t* text);

#ifdef __cplusplus
}
#endif
