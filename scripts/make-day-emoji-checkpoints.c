// Prints ReadingDayCheckpoints.inc of features/group/data: the reading-day
// emoji sequence walked once from day 8 up to the largest int day, keeping
// the six palette indices that end every 2^20th day after day 4096.
// Build and run: cc -O2 make-day-emoji-checkpoints.c && ./a.out > ReadingDayCheckpoints.inc
// (then put the two comment lines back on top); it takes about half a minute.
#include <stdio.h>
#include <stdint.h>
int main(void){
  const long long cached=4096, stride=1LL<<20, maxDay=2147483647LL;
  int w[6]={1,2,3,4,5,6};
  long long lastC=(maxDay-cached)/stride;
  long long c=0;
  for(long long n=8;;n++){
    if(n>7){uint32_t h=(uint32_t)((uint64_t)n*0x9E3779B1u); h^=h>>16; h*=0x045D9F3Bu; h^=h>>16; int i=h%60;
      for(;;){int f=0; for(int k=0;k<6;k++) if(w[k]==i) f=1; if(!f)break; i=(i+1)%60;}
      for(int k=0;k<5;k++) w[k]=w[k+1]; w[5]=i;}
    if(n>=cached && (n-cached)%stride==0){ printf("    { %d, %d, %d, %d, %d, %d },\n",w[0],w[1],w[2],w[3],w[4],w[5]); if(++c>lastC) break; }
  }
  return 0;
}
