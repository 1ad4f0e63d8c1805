// Rhythm events on real recordings (filled in below).
