// The service worker of a streamed download, for browsers that cannot write
// to a file the user picks: the page opens a unique address under
// download/, and this worker answers it with a stream fed block by block by
// the page's worker through a MessageChannel, so the browser saves the run
// as it is written and nothing holds the whole output. It fetches nothing:
// an address it was not told of gets a 404 of its own.
//
// Port protocol (the run's side): this side posts {pull: true} when the
// stream wants a block; the run answers with {chunk: Uint8Array}, then
// {end: true} after its last whole row. If the browser stops the download,
// this side posts {cancelled: true}.

/** @type {Map<string, {port: MessagePort, name: string}>} */
const announced = new Map();

self.addEventListener('install', () => {
  // @ts-ignore: a service worker's global scope
  self.skipWaiting();
});

self.addEventListener('message', (/** @type {any} */ event) => {
  const data = event.data ?? {};
  if (data.op !== 'download' || !(data.port instanceof MessagePort) || !(data.ack instanceof MessagePort)) return;
  // An address outside this worker's scope could never reach it.
  // @ts-ignore: a service worker's global scope
  if (!String(data.url).startsWith(self.registration.scope)) return;
  announced.set(String(data.url), { port: data.port, name: String(data.name) });
  data.ack.postMessage({ ready: true });
  data.ack.close();
});

self.addEventListener('fetch', (/** @type {any} */ event) => {
  const url = event.request.url;
  const download = announced.get(url);
  announced.delete(url); // each address serves one download
  if (!download) {
    event.respondWith(new Response('This download is no longer available.', { status: 404 }));
    return;
  }
  event.respondWith(new Response(streamOf(download.port), { headers: headersFor(download.name) }));
});

/**
 * A stream of the blocks the run posts: one block asked for at a time, so
 * memory stays at a block however slowly the browser saves.
 * @param {MessagePort} port
 */
function streamOf(port) {
  return new ReadableStream(
    {
      start(controller) {
        port.onmessage = ({ data }) => {
          if (data?.chunk instanceof Uint8Array) controller.enqueue(data.chunk);
          else if (data?.end) {
            controller.close();
            port.close();
          }
        };
      },
      pull() {
        port.postMessage({ pull: true });
      },
      cancel() {
        port.postMessage({ cancelled: true });
        port.close();
      },
    },
    { highWaterMark: 1 },
  );
}

/**
 * An attachment under the run's file name: the name as it is where the
 * browser allows, an ASCII stand-in for browsers that read only that.
 * @param {string} name
 */
function headersFor(name) {
  const ascii = name.replace(/[^\x20-\x7e]|["\\]/g, '_');
  return {
    'Content-Type': 'application/octet-stream',
    'Content-Disposition': `attachment; filename="${ascii}"; filename*=UTF-8''${encodeURIComponent(name)}`,
    'X-Content-Type-Options': 'nosniff',
    'Content-Security-Policy': "default-src 'none'; sandbox",
  };
}
