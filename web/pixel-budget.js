// The canvas's pixel budget. SDL sizes the canvas's backing store by the pixel ratio it reads
// here, at the start and at every resize: the page's size in CSS pixels times this ratio. A
// phone at ratio 3 held sideways (844x390) would get 2532x1170, three million pixels drawn and
// handed to the compositor every frame, which held such a page to under 40 frames a second
// in a browser without a GPU; its labels gain little from a third pixel a side. So the ratio
// follows the device's up to 2, and down from there so that the store holds no more pixels
// than a 1280x720 frame, but never below one device pixel per CSS pixel. Touches, clicks and
// drawing all go through SDL's own scale between the page and the store, so positions stay
// exact at any ratio.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var cssPixels = Math.max(1, window.innerWidth * window.innerHeight);
    var budget = Math.sqrt(1280 * 720 / cssPixels);
    return Math.max(Math.min(device, 1), Math.min(device, 2, budget));
  },
});
